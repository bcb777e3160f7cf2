vortrel_test(NAME test_editor_patterns LABEL editor GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/patterns_test.cpp)
vortrel_test(NAME test_editor_terrain_tools LABEL editor GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/terrain_tools_test.cpp)
vortrel_test(NAME test_editor_connection_tools LABEL editor GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/connection_tools_test.cpp)
vortrel_test(NAME test_editor_forms LABEL editor GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/forms_test.cpp)
file(GLOB editor_rc CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/GAME/res/*.rc)
vortrel_test(NAME test_editor_dialogs LABEL editor GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/dialogs_test.cpp ${editor_rc})
vortrel_test(NAME test_editor_tool_click LABEL editor GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tool_click_test.cpp)

# A map made in the editor is saved and played: the probe drives the editor
# in a real window, the script takes the screenshots it asks for.
file(GLOB new_map_probe_rc CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/GAME/res/*.rc)
add_executable(new_map_probe ${CMAKE_CURRENT_LIST_DIR}/new_map_probe.cpp ${new_map_probe_rc})
target_include_directories(new_map_probe PRIVATE ${CMAKE_SOURCE_DIR}/GAME ${CMAKE_SOURCE_DIR})
target_link_libraries(new_map_probe PRIVATE probe_support)
vortrel_link_game(new_map_probe)
vortrel_script_test(NAME test_editor_new_map_played LABEL editor TIMEOUT 600
  COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/new_map_played_test.py $<TARGET_FILE:new_map_probe>)
set_tests_properties(test_editor_new_map_played PROPERTIES RUN_SERIAL TRUE)
vortrel_test(NAME test_editor_scenario_files LABEL editor GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/scenario_files_test.cpp)

# The walk of a scenario author: the scenario made and saved in the editor
# (the new-map probe), then the game started again in the same folder, the
# new battle picked in the battle selection and two turns played.
add_executable(scenario_walk_probe ${CMAKE_CURRENT_LIST_DIR}/scenario_walk_probe.cpp
  ${CMAKE_SOURCE_DIR}/GAME/TOLV/winmain.cpp ${new_map_probe_rc})
target_include_directories(scenario_walk_probe PRIVATE ${CMAKE_SOURCE_DIR}/GAME ${CMAKE_SOURCE_DIR}
  ${CMAKE_SOURCE_DIR}/GAME/res)
target_link_libraries(scenario_walk_probe PRIVATE probe_support)
vortrel_link_game(scenario_walk_probe)
vortrel_script_test(NAME test_editor_scenario_walk LABEL editor TIMEOUT 900
  COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/scenario_walk_test.py $<TARGET_FILE:new_map_probe>
          $<TARGET_FILE:scenario_walk_probe>)
set_tests_properties(test_editor_scenario_walk PROPERTIES RUN_SERIAL TRUE)
