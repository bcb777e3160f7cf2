vortrel_test(NAME test_pixel_pictures LABEL shell GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/pixel_pictures_test.cpp)
vortrel_test(NAME test_pixel_sprites LABEL shell GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/pixel_sprites_test.cpp)
vortrel_test(NAME test_pixel_fonts LABEL shell GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/pixel_fonts_test.cpp)
vortrel_test(NAME test_pixel_palette LABEL shell GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/pixel_palette_test.cpp)
vortrel_test(NAME test_pixel_reset LABEL shell GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/pixel_reset_test.cpp)
vortrel_test(NAME test_pixel_binary_files LABEL shell GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/pixel_binary_files_test.cpp)

# Broken and hostile files the readers must refuse, copied where Windows
# code can reach them.
file(GLOB shell_hostile CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/hostile/*)
foreach(f ${shell_hostile})
  get_filename_component(n ${f} NAME)
  configure_file(${f} ${CMAKE_BINARY_DIR}/fixtures/hostile/${n} COPYONLY)
endforeach()
target_compile_definitions(test_pixel_pictures PRIVATE
  HOSTILE_FIXTURES="${CMAKE_BINARY_DIR}/fixtures/hostile")
