vortrel_test(NAME test_sound LABEL shell GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/sound_test.cpp)
