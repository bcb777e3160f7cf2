# Helpers shared by every folder of the tree.
#
# A source folder's library is every .cpp/.c in it; a test folder includes
# every *.cmake beside its CMakeLists.txt, each of which calls vortrel_test.

set(VORTREL_GAME_LIBS shell data rules board screens ai editor modem tolv)
set(VORTREL_PLATFORM_LIBS wing sound video)

# vortrel_folder_library(<name> [LIBS ...]): static library of this folder.
function(vortrel_folder_library name)
  cmake_parse_arguments(A "" "" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  if(NOT srcs)
    set(srcs ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/GAME ${CMAKE_SOURCE_DIR})
  if(A_LIBS)
    target_link_libraries(${name} PUBLIC ${A_LIBS})
  endif()
endfunction()

# Each library links what lies below it; the calls up through the service
# headers are what needs the game's libraries linked as one group.
function(vortrel_link_game target)
  set(libs)
  foreach(l ${VORTREL_GAME_LIBS} ${VORTREL_PLATFORM_LIBS})
    if(TARGET ${l})
      list(APPEND libs ${l})
    endif()
  endforeach()
  string(JOIN "," group ${libs})
  target_link_libraries(${target} PRIVATE "$<LINK_GROUP:RESCAN,${group}>"
    winmm gdi32 user32 kernel32 comdlg32 advapi32 shell32 version)
endfunction()

# vortrel_test(NAME <n> LABEL <subsystem> SOURCES ... [LIBS ...] [GAME]
#              [WORKDIR <dir>] [TIMEOUT <s>])
# GAME links all of the game's libraries; LIBS adds others (tool libraries).
# Each test runs in its own empty folder under the build's testrun/.
function(vortrel_test)
  cmake_parse_arguments(T "GAME;GUI" "NAME;LABEL;WORKDIR;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_include_directories(${T_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/GAME ${CMAKE_SOURCE_DIR}
    ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${T_NAME} PRIVATE gmock gtest_main)
  if(T_GAME)
    vortrel_link_game(${T_NAME})
  endif()
  if(T_LIBS)
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS})
  endif()
  target_compile_definitions(${T_NAME} PRIVATE
    VORTREL_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    VORTREL_BUILD_DIR="${CMAKE_BINARY_DIR}"
    VORTREL_FIXTURES="${CMAKE_SOURCE_DIR}/tests/fixtures"
    VORTREL_GAME_DIR="${VORTREL_GAME_DIR}")
  if(T_WORKDIR)
    set(wd ${T_WORKDIR})
  else()
    set(wd ${CMAKE_BINARY_DIR}/testrun/${T_NAME})
  endif()
  file(MAKE_DIRECTORY ${wd})
  add_test(NAME ${T_NAME} COMMAND ${T_NAME} WORKING_DIRECTORY ${wd})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${T_NAME} PROPERTIES LABELS "${T_LABEL}" TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "WINEPREFIX=${VORTREL_WINEPREFIX};VORTREL_BUILD_DIR=${CMAKE_BINARY_DIR}")
endfunction()

# vortrel_script_test(NAME <n> LABEL <l> COMMAND ...): a host-side test
# (a shell or Python script driving programs under Wine).
function(vortrel_script_test)
  cmake_parse_arguments(T "" "NAME;LABEL;TIMEOUT" "COMMAND;DEPENDS" ${ARGN})
  add_test(NAME ${T_NAME} COMMAND ${T_COMMAND} WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${T_NAME} PROPERTIES LABELS "${T_LABEL}" TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "WINEPREFIX=${VORTREL_WINEPREFIX};VORTREL_BUILD_DIR=${CMAKE_BINARY_DIR};VORTREL_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()
