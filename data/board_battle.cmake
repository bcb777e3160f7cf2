# The sample board battle "Millbrook Ridge": written by a small generator
# through the game's own board file writer, into the battle's data folder
# (scenario\millbrk\data\millbrk.scn under the game folder).
add_executable(make_board_battle ${CMAKE_CURRENT_SOURCE_DIR}/board_battle/make_board_battle.cpp)
target_include_directories(make_board_battle PRIVATE ${CMAKE_SOURCE_DIR}/GAME ${CMAKE_SOURCE_DIR})
vortrel_link_game(make_board_battle)
set(board_battle_file ${VORTREL_GAME_DIR}/scenario/millbrk/data/millbrk.scn)
add_custom_command(
  OUTPUT ${board_battle_file}
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/board_battle/run_generator.sh
          ${CMAKE_BINARY_DIR} $<TARGET_FILE:make_board_battle> ${board_battle_file}
  DEPENDS make_board_battle ${CMAKE_CURRENT_SOURCE_DIR}/board_battle/run_generator.sh
  COMMENT "Writing the sample board battle"
  VERBATIM)
add_custom_target(board_battle ALL DEPENDS ${board_battle_file})
