vortrel_test(NAME test_trace_log LABEL shell GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/trace_log_test.cpp)
