# The program: its configuration sources, message texts, the loop's
# pure parts and timers, and the real program under Wine.
file(GLOB program_rc CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/GAME/res/*.rc)

vortrel_test(NAME test_config LABEL shell GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/config_test.cpp ${program_rc})
vortrel_test(NAME test_message_texts LABEL shell GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/message_texts_test.cpp ${program_rc})
vortrel_test(NAME test_main_loop LABEL shell GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/main_loop_test.cpp ${program_rc})

# A small helper that finds, measures and closes the program's windows.
add_executable(game_window_probe ${CMAKE_CURRENT_LIST_DIR}/game_window_probe.cpp)
target_link_libraries(game_window_probe PRIVATE user32)

vortrel_script_test(NAME test_program LABEL shell TIMEOUT 240
  COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/program_test.py
          $<TARGET_FILE:Vortrel> $<TARGET_FILE:game_window_probe>)
# Alone: a second copy of the game is refused while any other test's game
# window is up in the same prefix.
set_tests_properties(test_program PROPERTIES SKIP_RETURN_CODE 77 RUN_SERIAL TRUE)
vortrel_test(NAME test_main_window LABEL shell GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/main_window_test.cpp ${program_rc})
