# Tests of the product tools and their dialog library.
set(tools_fixture ${CMAKE_CURRENT_LIST_DIR}/tool_fixture.cpp)

vortrel_test(NAME test_tools_finder LABEL tools
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/finder_test.cpp ${tools_fixture}
  LIBS toolcommon dialogs)
# Tests that change the maker's key or KORVEL.INI run one at a time.
set_tests_properties(test_tools_finder PROPERTIES RESOURCE_LOCK korvel_setup)

vortrel_test(NAME test_tools_update_log LABEL tools
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/update_log_test.cpp ${tools_fixture}
  LIBS toolcommon dialogs)
set_tests_properties(test_tools_update_log PROPERTIES RESOURCE_LOCK darvpatch_log)

vortrel_test(NAME test_tools_dialogs LABEL tools
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/dialogs_test.cpp ${CMAKE_CURRENT_LIST_DIR}/dialogs_test.rc
  LIBS dialogs)
target_include_directories(test_tools_dialogs PRIVATE ${PANEL_ART_DIR})
add_dependencies(test_tools_dialogs panel_art)

# A stand-in for the programs the panel starts.
add_executable(tool_stub ${CMAKE_CURRENT_LIST_DIR}/stub_program.cpp)

set(removal_wd ${CMAKE_BINARY_DIR}/testrun/test_tools_removal)
vortrel_test(NAME test_tools_removal LABEL tools
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/removal_test.cpp ${tools_fixture}
          ${CMAKE_SOURCE_DIR}/tools/panel/pannock.rc
  LIBS panel toolcommon dialogs)
target_include_directories(test_tools_removal PRIVATE ${CMAKE_SOURCE_DIR}/tools/panel ${PANEL_ART_DIR})
add_dependencies(test_tools_removal panel_art tool_stub)
target_compile_definitions(test_tools_removal PRIVATE TOOL_STUB_EXE="$<TARGET_FILE:tool_stub>")
# The host makes a link out of the product tree before the test runs.
add_test(NAME test_tools_removal_link
  COMMAND sh -c "rm -rf \"$1/prod\" \"$1/outside\" && mkdir -p \"$1/outside\" \"$1/prod\" && echo keep > \"$1/outside/sentinel.txt\" && ln -s \"$1/outside\" \"$1/prod/linked\"" sh ${removal_wd})
set_tests_properties(test_tools_removal_link PROPERTIES LABELS tools FIXTURES_SETUP removal_link)
set_tests_properties(test_tools_removal PROPERTIES FIXTURES_REQUIRED removal_link
  RESOURCE_LOCK "korvel_setup;pending_renames")

vortrel_test(NAME test_tools_panel LABEL tools
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/panel_test.cpp ${tools_fixture}
          ${CMAKE_SOURCE_DIR}/tools/panel/pannock.rc
  LIBS panel toolcommon dialogs)
target_include_directories(test_tools_panel PRIVATE ${CMAKE_SOURCE_DIR}/tools/panel ${PANEL_ART_DIR})
add_dependencies(test_tools_panel panel_art)
set_tests_properties(test_tools_panel PROPERTIES RESOURCE_LOCK korvel_setup)

# Pannock as a program: screenshot and UPDATE with the stand-in.
add_executable(panel_driver ${CMAKE_CURRENT_LIST_DIR}/panel_driver.cpp)
vortrel_script_test(NAME tools_pannock_program LABEL tools
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/pannock_program_test.py TIMEOUT 200)
# Whole-screen captures: nothing else may have a window up meanwhile.
set_tests_properties(tools_pannock_program PROPERTIES RUN_SERIAL TRUE)

# scripts/wine-run started as the README says.
vortrel_script_test(NAME tools_wine_run LABEL tools
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/wine_run_test.py TIMEOUT 200)
