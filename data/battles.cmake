# The sample hex-world battles "ashford" and "harrow" (small, the two
# battles of the sample campaign) and "greymoor" (large):
# their hand-written index, information and briefing files come with
# data/gamefolder/scenario; the generator writes the map and force files.
set(battles_dir ${VORTREL_GAME_DIR}/scenario)
set(battles_outputs)
foreach(b ashford harrow greymoor)
  foreach(ext mhx mlb tmd org ldr udt)
    list(APPEND battles_outputs ${battles_dir}/${b}.${ext})
  endforeach()
  list(APPEND battles_outputs ${battles_dir}/${b}/data/${b}.nsc)
endforeach()
add_custom_command(
  OUTPUT ${battles_outputs}
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/make_battles.py ${VORTREL_GAME_DIR} ${CMAKE_CURRENT_SOURCE_DIR}
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/make_battles.py ${CMAKE_CURRENT_SOURCE_DIR}/art/tile_plan.py
          ${CMAKE_CURRENT_SOURCE_DIR}/gamefolder/scenario/ashford.nsc
          ${CMAKE_CURRENT_SOURCE_DIR}/gamefolder/scenario/harrow.nsc
          ${CMAKE_CURRENT_SOURCE_DIR}/gamefolder/scenario/greymoor.nsc
  COMMENT "Writing the sample hex-world battles"
  VERBATIM)
add_custom_target(battles ALL DEPENDS ${battles_outputs})
