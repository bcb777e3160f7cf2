# Tests of the update program Ostrik.
vortrel_test(NAME test_tools_update_unit LABEL tools
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/update_unit_test.cpp ${CMAKE_CURRENT_LIST_DIR}/tool_fixture.cpp
  LIBS update toolcommon dialogs)

# Fixture programs: the stand-in self-extracting archive, files with a
# version resource (older, the same and newer than the installed one), and
# a holder that keeps files in use.
add_executable(update_fake_archive ${CMAKE_CURRENT_LIST_DIR}/update_fake_archive.cpp)
add_executable(update_hold_file ${CMAKE_CURRENT_LIST_DIR}/update_hold_file.cpp)
foreach(ver 1_2_0_4 1_2_0_5 1_3_0_0)
  string(REPLACE "_" "," numbers ${ver})
  add_executable(update_versioned_${ver} ${CMAKE_CURRENT_LIST_DIR}/update_versioned_file.cpp
    ${CMAKE_CURRENT_LIST_DIR}/update_versioned_file.rc)
  target_compile_definitions(update_versioned_${ver} PRIVATE FIXTURE_VERSION=${numbers})
endforeach()

# The download page against the fixture FTP server: a test program that the
# script below runs from its work folder.
add_executable(update_ftp_driver ${CMAKE_CURRENT_LIST_DIR}/update_ftp_driver.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tool_fixture.cpp ${UPDATE_RC})
target_include_directories(update_ftp_driver PRIVATE ${CMAKE_SOURCE_DIR}/GAME ${CMAKE_SOURCE_DIR}
  ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/tools/update ${UPDATE_ART_DIR})
target_link_libraries(update_ftp_driver PRIVATE update toolcommon dialogs gtest)
add_dependencies(update_ftp_driver update_art)
vortrel_script_test(NAME tools_update_ftp LABEL tools
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/update_ftp_test.py TIMEOUT 280)
set_tests_properties(tools_update_ftp PROPERTIES RESOURCE_LOCK "darvpatch_log;pending_renames;korvel_setup")

# OSTRIK.EXE as a program: an update end to end and the pages' screenshots.
add_executable(update_program_driver ${CMAKE_CURRENT_LIST_DIR}/update_program_driver.cpp)
vortrel_script_test(NAME tools_update_program LABEL tools
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/update_program_test.py TIMEOUT 280)
set_tests_properties(tools_update_program PROPERTIES RESOURCE_LOCK "darvpatch_log;korvel_setup"
  RUN_SERIAL TRUE)  # whole-screen captures

vortrel_test(NAME test_tools_update_app LABEL tools
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/update_app_test.cpp ${CMAKE_CURRENT_LIST_DIR}/tool_fixture.cpp ${UPDATE_RC}
  LIBS update toolcommon dialogs)
target_include_directories(test_tools_update_app PRIVATE ${CMAKE_SOURCE_DIR}/tools/update ${UPDATE_ART_DIR})
add_dependencies(test_tools_update_app update_art tool_stub)
target_compile_definitions(test_tools_update_app PRIVATE TOOL_STUB_EXE="$<TARGET_FILE:tool_stub>")
set_tests_properties(test_tools_update_app PROPERTIES RESOURCE_LOCK "pending_renames;darvpatch_log;korvel_setup")

# Broken and hostile files the tools must refuse.
file(GLOB tools_hostile CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/hostile/*)
foreach(f ${tools_hostile})
  get_filename_component(n ${f} NAME)
  configure_file(${f} ${CMAKE_BINARY_DIR}/fixtures/hostile/${n} COPYONLY)
endforeach()
foreach(t test_tools_finder test_tools_update_unit test_tools_update_app)
  target_compile_definitions(${t} PRIVATE HOSTILE_FIXTURES="${CMAKE_BINARY_DIR}/fixtures/hostile")
endforeach()
