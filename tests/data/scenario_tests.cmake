# The catalogue, the battle information and calendar, and scenario loading
# (on the sample battles of the laid-out game folder).
vortrel_test(NAME test_data_scenario_catalogue LABEL data GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/scenario_catalogue_test.cpp)
vortrel_test(NAME test_data_scenario_info LABEL data GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/scenario_info_test.cpp)
vortrel_test(NAME test_data_scenario_loading LABEL data GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/scenario_loading_test.cpp)
target_compile_definitions(test_data_scenario_loading PRIVATE DATA_FIXTURES="${CMAKE_BINARY_DIR}/fixtures/data")
foreach(t test_data_scenario_info test_data_scenario_loading)
  target_compile_definitions(${t} PRIVATE HOSTILE_FIXTURES="${CMAKE_BINARY_DIR}/fixtures/hostile")
endforeach()

# Save sets, and the campaign between battles (files, database, purchase,
# changes, the sample campaign played through).
vortrel_test(NAME test_data_save_sets LABEL data GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/save_sets_test.cpp)
file(GLOB game_rc CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/GAME/res/*.rc)
vortrel_test(NAME test_data_campaign LABEL data GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/campaign_test.cpp ${game_rc})
foreach(t test_data_save_sets test_data_campaign)
  target_compile_definitions(${t} PRIVATE DATA_FIXTURES="${CMAKE_BINARY_DIR}/fixtures/data"
    HOSTILE_FIXTURES="${CMAKE_BINARY_DIR}/fixtures/hostile")
endforeach()
vortrel_test(NAME test_data_board_campaign LABEL data GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/board_campaign_test.cpp ${game_rc})
