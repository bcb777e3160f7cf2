# Terrain and unit pictures, the move animation, the mouse areas and the
# software cursor, the UI controls.
vortrel_test(NAME test_map_graphics LABEL shell GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/map_graphics_test.cpp)
vortrel_test(NAME test_mouse_controls LABEL shell GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/mouse_controls_test.cpp)

# The sample battle drawn into a window at both zooms, day and night.
# The game's resources, for the notice a load shows.
file(GLOB map_probe_rc CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/GAME/res/*.rc)
add_executable(map_screen_probe ${CMAKE_CURRENT_LIST_DIR}/map_screen_probe.cpp ${map_probe_rc})
target_include_directories(map_screen_probe PRIVATE ${CMAKE_SOURCE_DIR}/GAME ${CMAKE_SOURCE_DIR})
target_link_libraries(map_screen_probe PRIVATE probe_support)
vortrel_link_game(map_screen_probe)
vortrel_script_test(NAME test_map_screens LABEL shell TIMEOUT 300
  COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/map_screens_test.py $<TARGET_FILE:map_screen_probe>)
set_tests_properties(test_map_screens PROPERTIES RUN_SERIAL TRUE)
