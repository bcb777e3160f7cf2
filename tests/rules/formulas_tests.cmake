vortrel_test(NAME test_formulas_fire_power LABEL rules GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/formulas_fire_power_test.cpp)
vortrel_test(NAME test_formulas_morale LABEL rules GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/formulas_morale_test.cpp)
vortrel_test(NAME test_formulas_casualties LABEL rules GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/formulas_casualties_test.cpp)
vortrel_test(NAME test_formulas_leaders LABEL rules GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/formulas_leaders_test.cpp)
vortrel_test(NAME test_formulas_effects LABEL rules GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/formulas_effects_test.cpp)
vortrel_test(NAME test_formulas_combat_rules LABEL rules GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/formulas_combat_rules_test.cpp)
