vortrel_test(NAME test_surface_window LABEL platform GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/surface_window_test.cpp)
# Reads pixels back from its window: no other window may cover it.
set_tests_properties(test_surface_window PROPERTIES RUN_SERIAL TRUE)
