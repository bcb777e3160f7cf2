vortrel_test(NAME test_rules_geometry LABEL rules GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/hex_geometry_test.cpp)
vortrel_test(NAME test_rules_order_bus LABEL rules GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/order_bus_test.cpp)
vortrel_test(NAME test_rules_commanders LABEL rules GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/commanders_test.cpp)
vortrel_test(NAME test_rules_move_area LABEL rules GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/move_area_test.cpp)
vortrel_test(NAME test_rules_line_of_sight LABEL rules GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/line_of_sight_test.cpp)
vortrel_test(NAME test_rules_unit_move LABEL rules GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/unit_move_test.cpp)
vortrel_test(NAME test_rules_combat_drivers LABEL rules GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/combat_drivers_test.cpp)
vortrel_test(NAME test_rules_end_of_phase LABEL rules GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/end_of_phase_test.cpp)
vortrel_test(NAME test_rules_retreat_rout LABEL rules GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/retreat_rout_test.cpp)
file(GLOB rules_checks_rc CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/GAME/res/*.rc)
vortrel_test(NAME test_rules_rest_and_attack_checks LABEL rules GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/rest_and_attack_checks_test.cpp ${rules_checks_rc})
