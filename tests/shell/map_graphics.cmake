# Terrain and unit pictures, the move animation, the mouse areas and the
# software cursor, the UI controls.
vortrel_test(NAME test_map_graphics LABEL shell GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/map_graphics_test.cpp)
vortrel_test(NAME test_mouse_controls LABEL shell GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/mouse_controls_test.cpp)
