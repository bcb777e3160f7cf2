vortrel_test(NAME test_helpers LABEL shell GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/helpers_test.cpp)
