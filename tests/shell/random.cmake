vortrel_test(NAME test_random LABEL shell GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/random_test.cpp)
