vortrel_test(NAME test_combat_log LABEL board GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/combat_log_test.cpp)
