# The program's spine: configuration sources, message texts, the loop's
# pure parts and timers, and the real program under Wine.
file(GLOB spine_rc CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/GAME/res/*.rc)

vortrel_test(NAME test_spine_config LABEL shell GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/spine_config_test.cpp ${spine_rc})
vortrel_test(NAME test_spine_texts LABEL shell GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/spine_texts_test.cpp ${spine_rc})
vortrel_test(NAME test_spine_loop LABEL shell GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/spine_loop_test.cpp ${spine_rc})

# A small helper that finds, measures and closes the program's windows.
add_executable(spine_window_probe ${CMAKE_CURRENT_LIST_DIR}/spine_window_probe.cpp)
target_link_libraries(spine_window_probe PRIVATE user32)

vortrel_script_test(NAME test_spine_program LABEL shell TIMEOUT 240
  COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/spine_program_test.py
          $<TARGET_FILE:Vortrel> $<TARGET_FILE:spine_window_probe>)
# Alone: a second copy of the game is refused while any other test's game
# window is up in the same prefix.
set_tests_properties(test_spine_program PROPERTIES SKIP_RETURN_CODE 77 RUN_SERIAL TRUE)
vortrel_test(NAME test_spine_window LABEL shell GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/spine_window_test.cpp ${spine_rc})
