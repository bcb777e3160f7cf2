vortrel_test(NAME test_screen_controls LABEL screens GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/screen_controls_test.cpp)
vortrel_test(NAME test_title_screen LABEL screens GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/title_screen_test.cpp)
