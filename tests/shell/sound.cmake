vortrel_test(NAME test_sound LABEL shell GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/sound_test.cpp)

# Real wave output recorded from a PulseAudio null sink.
add_executable(sound_probe ${CMAKE_CURRENT_LIST_DIR}/sound_probe.cpp)
target_include_directories(sound_probe PRIVATE ${CMAKE_SOURCE_DIR}/GAME ${CMAKE_SOURCE_DIR})
vortrel_link_game(sound_probe)
vortrel_script_test(NAME test_sound_recorded LABEL shell TIMEOUT 240
  COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/sound_recorded_test.py $<TARGET_FILE:sound_probe>)
set_tests_properties(test_sound_recorded PROPERTIES SKIP_RETURN_CODE 77 RUN_SERIAL TRUE)

vortrel_script_test(NAME test_audio_repeat LABEL shell TIMEOUT 600
  COMMAND ${VORTREL_ART_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/audio_repeat_test.py
          ${CMAKE_SOURCE_DIR}/data/audio/make_audio.py)
