vortrel_test(NAME test_window_helpers LABEL shell GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/window_helpers_test.cpp)
