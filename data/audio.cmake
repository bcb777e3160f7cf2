# The game's sounds, tunes and clips with "soundfx.txt", "music.txt" and
# "video.txt", written by data/audio.
file(GLOB audio_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/audio/*.py)
set(audio_stamp ${CMAKE_BINARY_DIR}/audio/made.txt)
add_custom_command(
  OUTPUT ${audio_stamp}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/audio
  COMMAND ${VORTREL_ART_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/audio/make_audio.py
          ${VORTREL_GAME_DIR} ${audio_stamp}
  DEPENDS ${audio_sources}
  COMMENT "Writing the sounds, tunes, clips and their tables"
  VERBATIM)
add_custom_target(audio ALL DEPENDS ${audio_stamp})
add_dependencies(audio gamefolder)
