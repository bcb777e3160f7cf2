# The generated sheets against the layout table, the palette plan and the
# tile plan; the tile plan against the editor's matching rules.
vortrel_script_test(NAME art_sheets LABEL art
  COMMAND ${VORTREL_ART_PYTHON} ${CMAKE_SOURCE_DIR}/data/art/check_art.py
          ${VORTREL_GAME_DIR}/common/pics ${VORTREL_GAME_DIR}/tables ${CMAKE_BINARY_DIR}/art/layout.tsv)
vortrel_script_test(NAME art_tile_plan LABEL art
  COMMAND ${VORTREL_ART_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/tile_plan_test.py)
vortrel_test(NAME test_art_sheets LABEL art GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/sheets_test.cpp)
target_include_directories(test_art_sheets PRIVATE ${CMAKE_SOURCE_DIR}/tests/shell)
add_dependencies(test_art_sheets art)

# A look at the art on screen: the demo draws it with the game's own
# routines, the script takes the screenshot (build/screens/art.png).
add_executable(art_demo ${CMAKE_CURRENT_LIST_DIR}/art_demo.cpp)
target_include_directories(art_demo PRIVATE ${CMAKE_SOURCE_DIR}/GAME ${CMAKE_SOURCE_DIR})
target_link_libraries(art_demo PRIVATE probe_support)
vortrel_link_game(art_demo)
add_dependencies(art_demo art)
vortrel_script_test(NAME art_screenshot LABEL art TIMEOUT 120
  COMMAND ${VORTREL_ART_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/art_screenshot_test.py
          $<TARGET_FILE:art_demo> ${VORTREL_GAME_DIR}/common/pics)
vortrel_script_test(NAME art_repeat LABEL art
  COMMAND ${VORTREL_ART_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/art_repeat_test.py
          ${CMAKE_SOURCE_DIR}/data/art/make_art.py ${VORTREL_GAME_DIR})
# Whole-screen captures: nothing else may have a window up meanwhile.
set_tests_properties(art_screenshot PROPERTIES RUN_SERIAL TRUE)
# Every screen sheet rendered for a look (build/screens/art_*.png), and the
# screens put together from them with sample texts (art_screen_*.png).
vortrel_script_test(NAME art_previews LABEL art
  COMMAND ${VORTREL_ART_PYTHON} ${CMAKE_SOURCE_DIR}/data/art/preview.py
          ${VORTREL_GAME_DIR}/common/pics ${CMAKE_BINARY_DIR}/art/layout.tsv ${CMAKE_BINARY_DIR}/screens)
# The layout table against the screens' own cut lists.
vortrel_script_test(NAME art_screen_cuts LABEL art
  COMMAND ${VORTREL_ART_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/screen_cuts_test.py ${CMAKE_BINARY_DIR}/art/layout.tsv)
# Screens put together from the sheets with the game's own routines, under
# Wine (build/screens/art_wine_*.png).
add_executable(screens_demo ${CMAKE_CURRENT_LIST_DIR}/screens_demo.cpp)
target_include_directories(screens_demo PRIVATE ${CMAKE_SOURCE_DIR}/GAME ${CMAKE_SOURCE_DIR})
target_link_libraries(screens_demo PRIVATE probe_support)
vortrel_link_game(screens_demo)
add_dependencies(screens_demo art)
vortrel_script_test(NAME art_screens_screenshot LABEL art TIMEOUT 200
  COMMAND ${VORTREL_ART_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/screens_screenshot_test.py
          $<TARGET_FILE:screens_demo> ${VORTREL_GAME_DIR}/common/pics)
set_tests_properties(art_screens_screenshot PROPERTIES RUN_SERIAL TRUE)
