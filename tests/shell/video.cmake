file(GLOB video_rc CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/GAME/res/*.rc)
vortrel_test(NAME test_video LABEL shell GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/video_test.cpp ${video_rc})
