# The battle screens: view geometry, the window table, map clicks, the unit
# cycle list, panels and the small screens.
vortrel_test(NAME test_screens_view LABEL screens GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/view_geometry_test.cpp)
vortrel_test(NAME test_screens_window_table LABEL screens GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/window_table_test.cpp)
vortrel_test(NAME test_screens_battle LABEL screens GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/battle_screen_test.cpp)

# The battle screen of the small sample battle in a real window, at both
# zooms, driven by posted mouse messages.
add_executable(battle_screen_probe ${CMAKE_CURRENT_LIST_DIR}/battle_screen_probe.cpp)
target_include_directories(battle_screen_probe PRIVATE ${CMAKE_SOURCE_DIR}/GAME ${CMAKE_SOURCE_DIR})
vortrel_link_game(battle_screen_probe)
vortrel_script_test(NAME test_battle_screen LABEL screens TIMEOUT 300
  COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/battle_screen_test.py $<TARGET_FILE:battle_screen_probe>)
set_tests_properties(test_battle_screen PROPERTIES RUN_SERIAL TRUE)
vortrel_test(NAME test_screens_rules LABEL screens GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/screen_rules_test.cpp)
