# A benchmark without its data says so and fails (it measures nothing else).
vortrel_script_test(NAME bench_without_data LABEL bench
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/bench_without_data_test.py TIMEOUT 120)
# The benchmarks leave the game folder they measure as it was.
vortrel_script_test(NAME bench_leaves_game LABEL bench
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/bench_leaves_game_test.py TIMEOUT 300)
