# Terrain and unit pictures, the move animation, the mouse areas and the
# software cursor, the UI controls.
vortrel_test(NAME test_map_graphics LABEL shell GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/map_graphics_test.cpp)
