# The probes' shared plumbing: their window, message pump and box answers
# (probe_window), and the driver of the whole program (game_driver). A probe
# links it before the game's libraries.
add_library(probe_support STATIC ${CMAKE_CURRENT_LIST_DIR}/probe_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/game_driver.cpp)
target_include_directories(probe_support PUBLIC ${CMAKE_SOURCE_DIR}/GAME ${CMAKE_SOURCE_DIR}
  ${CMAKE_CURRENT_LIST_DIR})
