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
