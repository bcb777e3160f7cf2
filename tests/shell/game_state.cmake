vortrel_test(NAME test_game_state LABEL shell GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/game_state_test.cpp)
