// The board model's campaign roster carried between battles.
#pragma once

// Restores the carried units (0), leaders (1) or weapons (2) into the board
// tables and gives their number; -1 when nothing is carried.
int restore_carried_board_tables(int which);
