# The overview pictures of the sample hex-world battles (<battle>.ovw), from
# their maps and the overview tiles, for the screens' "Map of the Battlefield".
set(overview_outputs)
foreach(b ashford harrow greymoor)
  list(APPEND overview_outputs ${battles_dir}/${b}.ovw)
endforeach()
add_custom_command(
  OUTPUT ${overview_outputs}
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/make_overviews.py ${VORTREL_GAME_DIR} ashford harrow greymoor
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/make_overviews.py ${battles_outputs} ${art_layout}
  COMMENT "Writing the sample battles' overview pictures"
  VERBATIM)
add_custom_target(overviews ALL DEPENDS ${overview_outputs})
