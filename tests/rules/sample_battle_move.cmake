# A move order on the small sample battle of the laid-out game folder.
vortrel_test(NAME test_rules_sample_battle_move LABEL rules GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/sample_battle_move_test.cpp)
# The small sample battle played by scripted orders to its end.
vortrel_test(NAME test_rules_sample_battle_play LABEL rules GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/sample_battle_play_test.cpp)
