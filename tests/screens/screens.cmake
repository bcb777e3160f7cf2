vortrel_test(NAME test_screen_controls LABEL screens GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/screen_controls_test.cpp)
vortrel_test(NAME test_title_screen LABEL screens GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/title_screen_test.cpp)
vortrel_test(NAME test_battle_selection LABEL screens GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/battle_selection_test.cpp)
# The string table's source, where the tests (which reach only the build
# folder) can read the screens' texts.
configure_file(${CMAKE_SOURCE_DIR}/GAME/res/message_texts.rc
  ${CMAKE_BINARY_DIR}/testdata/message_texts.rc COPYONLY)
vortrel_test(NAME test_load_save_window LABEL screens GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/load_save_window_test.cpp)
vortrel_test(NAME test_screen_flow LABEL screens GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/screen_flow_test.cpp)
vortrel_test(NAME test_closing_slides LABEL screens GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/closing_slides_test.cpp)
file(GLOB walk_game_rc CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/GAME/res/*.rc)
vortrel_test(NAME test_screen_walk LABEL screens GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/screen_walk_test.cpp ${walk_game_rc})
target_compile_definitions(test_screen_walk PRIVATE DATA_FIXTURES="${CMAKE_BINARY_DIR}/fixtures/data")
