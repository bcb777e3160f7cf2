# The clip layer: its reader on broken clips, and its frames against
# ffmpeg's on the shipped clips.
vortrel_test(NAME test_smacker LABEL platform GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/smacker_test.cpp)
add_executable(smk_dump ${CMAKE_CURRENT_LIST_DIR}/smk_dump.cpp)
target_link_libraries(smk_dump PRIVATE video gdi32 user32)
vortrel_script_test(NAME test_smacker_ffmpeg LABEL platform TIMEOUT 600
  COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/smacker_ffmpeg_test.py $<TARGET_FILE:smk_dump>)
set_tests_properties(test_smacker_ffmpeg PROPERTIES SKIP_RETURN_CODE 77)
