vortrel_test(NAME test_editor_patterns LABEL editor GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/patterns_test.cpp)
vortrel_test(NAME test_editor_terrain_tools LABEL editor GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/terrain_tools_test.cpp)
vortrel_test(NAME test_editor_connection_tools LABEL editor GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/connection_tools_test.cpp)
vortrel_test(NAME test_editor_forms LABEL editor GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/forms_test.cpp)
file(GLOB editor_rc CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/GAME/res/*.rc)
vortrel_test(NAME test_editor_dialogs LABEL editor GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/dialogs_test.cpp ${editor_rc})
vortrel_test(NAME test_editor_tool_click LABEL editor GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tool_click_test.cpp)
