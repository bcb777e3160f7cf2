vortrel_test(NAME test_data_unit_files LABEL data GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/unit_files_test.cpp)
vortrel_test(NAME test_data_map_files LABEL data GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/map_files_test.cpp)
vortrel_test(NAME test_data_text_tables LABEL data GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/text_tables_test.cpp ${CMAKE_CURRENT_LIST_DIR}/table_text_test.cpp)
vortrel_test(NAME test_data_terrain LABEL data GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/terrain_test.cpp)

# Windows code reaches only the build folder: the fixtures go there.
file(GLOB data_fixtures CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/../fixtures/data/*)
foreach(f ${data_fixtures})
  get_filename_component(n ${f} NAME)
  configure_file(${f} ${CMAKE_BINARY_DIR}/fixtures/data/${n} COPYONLY)
endforeach()
foreach(t test_data_text_tables test_data_terrain)
  target_compile_definitions(${t} PRIVATE DATA_FIXTURES="${CMAKE_BINARY_DIR}/fixtures/data")
endforeach()

# Broken and hostile files the readers must refuse.
file(GLOB data_hostile CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/hostile/*)
foreach(f ${data_hostile})
  get_filename_component(n ${f} NAME)
  configure_file(${f} ${CMAKE_BINARY_DIR}/fixtures/hostile/${n} COPYONLY)
endforeach()
target_compile_definitions(test_data_map_files PRIVATE
  HOSTILE_FIXTURES="${CMAKE_BINARY_DIR}/fixtures/hostile")
