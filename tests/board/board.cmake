vortrel_test(NAME test_board_placement LABEL board GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/unit_placement_test.cpp)
vortrel_test(NAME test_board_move_area LABEL board GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/move_area_test.cpp)
vortrel_test(NAME test_board_spotting LABEL board GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/spotting_test.cpp)
vortrel_test(NAME test_board_formulas LABEL board GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/formulas_test.cpp)
vortrel_test(NAME test_board_files LABEL board GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/board_files_test.cpp)
vortrel_test(NAME test_board_sample_battle LABEL board GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/sample_battle_test.cpp)
vortrel_test(NAME test_board_combat LABEL board GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/combat_board_test.cpp)
