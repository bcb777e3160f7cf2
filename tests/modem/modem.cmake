vortrel_test(NAME test_modem_packets LABEL modem GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/transmit_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/receive_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/settings_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/link_setup_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/modem_fixture.cpp
          ${CMAKE_CURRENT_LIST_DIR}/scripted_port.cpp)

# Both ends of the serial link test run this program under Wine, each in a
# prefix of its own whose COM1 is one end of a pseudo-terminal pair.
add_executable(modem_link_peer ${CMAKE_CURRENT_LIST_DIR}/link_peer.cpp)
target_include_directories(modem_link_peer PRIVATE ${CMAKE_SOURCE_DIR}/GAME ${CMAKE_SOURCE_DIR})
vortrel_link_game(modem_link_peer)
vortrel_script_test(NAME test_modem_link LABEL modem TIMEOUT 900
  COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/link_test.py $<TARGET_FILE:modem_link_peer>)

vortrel_test(NAME test_modem_play LABEL modem GAME
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/play_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/actions_test.cpp
          ${CMAKE_SOURCE_DIR}/GAME/res/modem.rc
          ${CMAKE_CURRENT_LIST_DIR}/modem_fixture.cpp
          ${CMAKE_CURRENT_LIST_DIR}/scripted_port.cpp)

# The two-machine game: both ends run this program (with the chat dialog's
# resources) in the prefixes of the link test.
add_executable(modem_game_peer ${CMAKE_CURRENT_LIST_DIR}/game_peer.cpp
  ${CMAKE_SOURCE_DIR}/GAME/res/modem.rc)
target_include_directories(modem_game_peer PRIVATE ${CMAKE_SOURCE_DIR}/GAME ${CMAKE_SOURCE_DIR}
  ${CMAKE_SOURCE_DIR}/GAME/res)
vortrel_link_game(modem_game_peer)
vortrel_script_test(NAME test_modem_game LABEL modem TIMEOUT 900
  COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/game_link_test.py $<TARGET_FILE:modem_game_peer>)
# Both tests use the same prefixes and pseudo-terminals.
set_tests_properties(test_modem_link test_modem_game PROPERTIES RESOURCE_LOCK modem_link)

# The two-machine game of the real program, driven through its windows.
add_executable(modem_screen_probe ${CMAKE_CURRENT_LIST_DIR}/screen_probe.cpp)
target_include_directories(modem_screen_probe PRIVATE ${CMAKE_SOURCE_DIR}/GAME)
target_link_libraries(modem_screen_probe PRIVATE user32)
vortrel_script_test(NAME test_modem_screens LABEL modem TIMEOUT 1500
  COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/screen_game_test.py $<TARGET_FILE:Vortrel>
          $<TARGET_FILE:modem_screen_probe> $<TARGET_FILE:modem_game_peer>)
# Prefixes of its own: it runs beside the link tests.
set_tests_properties(test_modem_screens PROPERTIES RESOURCE_LOCK modem_screens)
