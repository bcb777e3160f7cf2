# The game's own pictures: every sheet under common\pics\ and the tile table
# "tileinfo.txt", drawn by the generator in data/art from its tile plan.
set(VORTREL_ART_PYTHON /usr/bin/python3 CACHE FILEPATH "Python 3 with PIL for the art generator")
file(GLOB art_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/art/*.py)
set(art_layout ${CMAKE_BINARY_DIR}/art/layout.tsv)
set(art_pics ${VORTREL_GAME_DIR}/common/pics)
add_custom_command(
  OUTPUT ${art_layout} ${VORTREL_GAME_DIR}/tables/tileinfo.txt
         ${art_pics}/hex1.lbm ${art_pics}/fonts.lbm ${art_pics}/mouse02.lbm ${art_pics}/south1.lbm
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/art
  COMMAND ${VORTREL_ART_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/art/make_art.py
          ${art_pics} ${VORTREL_GAME_DIR}/tables ${art_layout}
  DEPENDS ${art_sources}
  COMMENT "Drawing the picture sheets and tileinfo.txt"
  VERBATIM)
add_custom_target(art ALL DEPENDS ${art_layout})
