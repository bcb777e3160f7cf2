vortrel_test(NAME test_editor_patterns LABEL editor GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/patterns_test.cpp)
vortrel_test(NAME test_editor_terrain_tools LABEL editor GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/terrain_tools_test.cpp)
vortrel_test(NAME test_editor_connection_tools LABEL editor GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/connection_tools_test.cpp)
vortrel_test(NAME test_editor_forms LABEL editor GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/forms_test.cpp)
