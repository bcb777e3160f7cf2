# A move order on the small sample battle of the laid-out game folder.
vortrel_test(NAME test_rules_sample_battle_move LABEL rules GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/sample_battle_move_test.cpp)
