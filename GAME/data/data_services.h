// What the shell asks of the data layer: the tables its drawing, mouse and
// sounds read, the data folders, the saved-game state its reset clears and
// the bug save of a fatal error.
#pragma once
#include <cstdint>

// The world grid, the unit, leader and org records, the text tables, the
// turn time table, the terrain tiles and the start-up's turn and time slot.
#include "data/kaz_init.h"
#include "data/terrain_tables.h"
#include "data/text_tables.h"
#include "data/turn_time.h"
#include "data/unit_tables.h"
#include "data/world_grid.h"

// The bug save that fatal_error makes of the game in progress.
#include "data/bug_save.h"

// The data folders of section main of tarnwick.ini, each ending in a
// backslash ("error" while the key is missing).
constexpr int DATA_PATH_SIZE = 200;

extern char ScenarioPath[DATA_PATH_SIZE];
extern char CampaignPath[DATA_PATH_SIZE];
extern char SaveGamePath[DATA_PATH_SIZE];
extern char TablePath[DATA_PATH_SIZE];

// Board-model game state that its saved games carry and the game reset sets
// (board_game_globals.cpp). gStateCarried: values that the block carries and
// nothing else reads.
extern int BufferMode;
extern int32_t gStateCarried[7];
