// The board model's turns: a loaded battle starts, each side's half-turn
// starts and ends, the turn and the time of day advance, the battle ends.
#pragma once
#include <cstdint>

#include "board/board_services.h"

// The sides' requests for the reassignment of division commanders: the
// ReassignCommanders flags that saved games keep.
extern int32_t &gReassignRequested0;
extern int32_t &gReassignRequested1;
// The show-move-area option kept while the other side moves; -2 none.
extern int gSavedMoveAreaOption;
// Half-turns passed in a row by sides with nothing to move (for tests).
extern int gBoardPasses;

// 1 when a path names a board scenario file (".scn").
int is_board_scenario_path(const char *path);
// 1 when the battle started; a board scenario's path switches the board
// model on, any other path is left to the hex-world loader.
int start_loaded_battle(const char *path, int saved_game);
void start_side_turn(int side, int unused);
// rest_choice -1 asks the player; 1040-1044 comes from the modem peer.
void end_turn_board(int rest_choice);
int end_side_turn(int rest_choice);
int check_for_end_of_battle();
void refresh_unit_panels();
// 1 when no unit of the side is alive (arrived or still due).
int board_side_has_no_units(int side);

constexpr int BOARD_GAME_OVER_PACKET = 37;
constexpr int BOARD_END_MOVEMENT_PACKET = 19;
