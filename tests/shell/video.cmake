file(GLOB video_rc CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/GAME/res/*.rc)
vortrel_test(NAME test_video LABEL shell GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/video_test.cpp ${video_rc})

vortrel_script_test(NAME test_video_program LABEL shell TIMEOUT 240
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/video_program_test.py
          $<TARGET_FILE:Vortrel> $<TARGET_FILE:game_window_probe>)
set_tests_properties(test_video_program PROPERTIES RUN_SERIAL TRUE)

# Combat clips over a darkened game screen, seen from outside.
add_executable(video_demo ${CMAKE_CURRENT_LIST_DIR}/video_demo.cpp)
target_include_directories(video_demo PRIVATE ${CMAKE_SOURCE_DIR}/GAME ${CMAKE_SOURCE_DIR})
target_link_libraries(video_demo PRIVATE probe_support)
vortrel_link_game(video_demo)
vortrel_script_test(NAME test_video_demo LABEL shell TIMEOUT 120
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/video_demo_test.py $<TARGET_FILE:video_demo>)
set_tests_properties(test_video_demo PROPERTIES RUN_SERIAL TRUE)
