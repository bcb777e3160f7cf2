# Phases and their tables, the game's message box, the menu commands and
# the option dialogs.
file(GLOB phases_rc CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/GAME/res/*.rc)

vortrel_test(NAME test_phases LABEL shell GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/phases_test.cpp ${phases_rc})
vortrel_test(NAME test_msg_box LABEL shell GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/msg_box_test.cpp ${phases_rc})
vortrel_test(NAME test_menu LABEL shell GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/menu_test.cpp ${phases_rc})
vortrel_test(NAME test_options_dialog LABEL shell GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/options_dialog_test.cpp ${phases_rc})

add_executable(msg_box_probe ${CMAKE_CURRENT_LIST_DIR}/msg_box_probe.cpp)
target_link_libraries(msg_box_probe PRIVATE user32)
target_include_directories(msg_box_probe PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
vortrel_script_test(NAME test_msg_box_program LABEL shell TIMEOUT 240
  COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/msg_box_program_test.py
          $<TARGET_FILE:Vortrel> $<TARGET_FILE:msg_box_probe> $<TARGET_FILE:game_window_probe>)
set_tests_properties(test_msg_box_program PROPERTIES SKIP_RETURN_CODE 77 RUN_SERIAL TRUE)
