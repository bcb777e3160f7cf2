# The picture layer (picture files, sprites, fonts, the palette), the
# game-state resets and the binary files.
vortrel_test(NAME test_pictures LABEL shell GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/pictures_test.cpp)
vortrel_test(NAME test_sprites LABEL shell GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/sprites_test.cpp)
vortrel_test(NAME test_fonts LABEL shell GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fonts_test.cpp)
vortrel_test(NAME test_palette LABEL shell GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/palette_test.cpp)
vortrel_test(NAME test_game_reset LABEL shell GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/game_reset_test.cpp)
vortrel_test(NAME test_binary_files LABEL shell GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/binary_files_test.cpp)

# Broken and hostile files the readers must refuse, copied where Windows
# code can reach them.
file(GLOB shell_hostile CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/hostile/*)
foreach(f ${shell_hostile})
  get_filename_component(n ${f} NAME)
  configure_file(${f} ${CMAKE_BINARY_DIR}/fixtures/hostile/${n} COPYONLY)
endforeach()
target_compile_definitions(test_pictures PRIVATE
  HOSTILE_FIXTURES="${CMAKE_BINARY_DIR}/fixtures/hostile")
