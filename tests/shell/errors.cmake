vortrel_test(NAME test_errors LABEL shell GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/errors_test.cpp)
