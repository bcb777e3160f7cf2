vortrel_test(NAME test_data_files LABEL shell GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/data_files_test.cpp)
vortrel_test(NAME test_open_files LABEL shell GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/open_files_test.cpp)
