# The battle screens: view geometry, the window table, map clicks, the unit
# cycle list, panels and the small screens.
vortrel_test(NAME test_screens_view LABEL screens GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/view_geometry_test.cpp)
vortrel_test(NAME test_screens_window_table LABEL screens GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/window_table_test.cpp)
vortrel_test(NAME test_caption_frame LABEL screens GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/caption_frame_test.cpp)
file(GLOB battle_test_rc CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/GAME/res/*.rc)
vortrel_test(NAME test_screens_battle LABEL screens GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/battle_screen_test.cpp ${battle_test_rc})

# The battle screen of the small sample battle in a real window, at both
# zooms, driven by posted mouse messages.
file(GLOB probe_game_rc CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/GAME/res/*.rc)
add_executable(battle_screen_probe ${CMAKE_CURRENT_LIST_DIR}/battle_screen_probe.cpp ${probe_game_rc})
target_include_directories(battle_screen_probe PRIVATE ${CMAKE_SOURCE_DIR}/GAME ${CMAKE_SOURCE_DIR})
target_link_libraries(battle_screen_probe PRIVATE probe_support)
vortrel_link_game(battle_screen_probe)
vortrel_script_test(NAME test_battle_screen LABEL screens TIMEOUT 300
  COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/battle_screen_test.py $<TARGET_FILE:battle_screen_probe>)
set_tests_properties(test_battle_screen PROPERTIES RUN_SERIAL TRUE)

# The whole program from the title to a battle's result, played by posted
# mouse messages to its windows.
add_executable(battle_play_probe ${CMAKE_CURRENT_LIST_DIR}/battle_play_probe.cpp
  ${CMAKE_SOURCE_DIR}/GAME/TOLV/winmain.cpp ${probe_game_rc})
target_include_directories(battle_play_probe PRIVATE ${CMAKE_SOURCE_DIR}/GAME ${CMAKE_SOURCE_DIR}
  ${CMAKE_SOURCE_DIR}/GAME/res)
target_link_libraries(battle_play_probe PRIVATE probe_support)
vortrel_link_game(battle_play_probe)
vortrel_script_test(NAME test_battle_play LABEL screens TIMEOUT 900
  COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/battle_play_test.py $<TARGET_FILE:battle_play_probe>)
set_tests_properties(test_battle_play PROPERTIES RUN_SERIAL TRUE)
vortrel_test(NAME test_screens_rules LABEL screens GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/screen_rules_test.cpp)
vortrel_test(NAME test_screen_controls LABEL screens GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/screen_controls_test.cpp)
vortrel_test(NAME test_title_screen LABEL screens GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/title_screen_test.cpp)
vortrel_test(NAME test_battle_selection LABEL screens GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/battle_selection_test.cpp)
# The string table's source, where the tests (which reach only the build
# folder) can read the screens' texts.
configure_file(${CMAKE_SOURCE_DIR}/GAME/res/message_texts.rc
  ${CMAKE_BINARY_DIR}/testdata/message_texts.rc COPYONLY)
vortrel_test(NAME test_load_save_window LABEL screens GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/load_save_window_test.cpp)
vortrel_test(NAME test_screen_flow LABEL screens GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/screen_flow_test.cpp)
vortrel_test(NAME test_closing_slides LABEL screens GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/closing_slides_test.cpp)
file(GLOB walk_game_rc CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/GAME/res/*.rc)
vortrel_test(NAME test_screen_walk LABEL screens GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/screen_walk_test.cpp ${walk_game_rc})
target_compile_definitions(test_screen_walk PRIVATE DATA_FIXTURES="${CMAKE_BINARY_DIR}/fixtures/data")
# The board map's clicks on a small board.
vortrel_test(NAME test_board_map_clicks LABEL screens GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/board_map_clicks_test.cpp)
# A board battle started from the battle selection and played by posted
# clicks to the map window, in a real window.
add_executable(board_battle_probe ${CMAKE_CURRENT_LIST_DIR}/board_battle_probe.cpp ${probe_game_rc})
target_include_directories(board_battle_probe PRIVATE ${CMAKE_SOURCE_DIR}/GAME ${CMAKE_SOURCE_DIR})
target_link_libraries(board_battle_probe PRIVATE probe_support)
vortrel_link_game(board_battle_probe)
vortrel_script_test(NAME test_board_battle_screen LABEL screens TIMEOUT 300
  COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/board_battle_test.py $<TARGET_FILE:board_battle_probe>)
set_tests_properties(test_board_battle_screen PROPERTIES RUN_SERIAL TRUE)
vortrel_test(NAME test_board_rest_choice LABEL screens GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/board_rest_choice_test.cpp)
vortrel_test(NAME test_between_battles LABEL screens GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/between_battles_test.cpp)

# The sample campaign through its screens in the game's own windows.
add_executable(campaign_loop_probe ${CMAKE_CURRENT_LIST_DIR}/campaign_loop_probe.cpp ${probe_game_rc})
target_include_directories(campaign_loop_probe PRIVATE ${CMAKE_SOURCE_DIR}/GAME ${CMAKE_SOURCE_DIR})
target_link_libraries(campaign_loop_probe PRIVATE probe_support)
vortrel_link_game(campaign_loop_probe)
vortrel_script_test(NAME test_campaign_loop LABEL screens TIMEOUT 300
  COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/campaign_loop_test.py $<TARGET_FILE:campaign_loop_probe>)
set_tests_properties(test_campaign_loop PROPERTIES RUN_SERIAL TRUE)
