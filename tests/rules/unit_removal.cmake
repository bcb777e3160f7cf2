vortrel_test(NAME test_rules_unit_removal LABEL rules GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/unit_removal_test.cpp)
