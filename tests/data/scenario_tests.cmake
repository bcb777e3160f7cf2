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
