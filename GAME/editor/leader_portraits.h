// The leader portraits of both sides: 112 of 43 by 54 each, 14 a row.
#pragma once
#include "editor/editor_services.h"   // load_leader_portraits
#include "shell/hex_terrain_graphics.h"

constexpr int NUM_LEADER_PORTRAITS = 112;
constexpr int PORTRAIT_W = 43;
constexpr int PORTRAIT_H = 54;

extern BufferedSprite gLeaderPortraits[2][NUM_LEADER_PORTRAITS];

// Cuts one side's portraits from a 640 by 480 sheet.
void cut_leader_portraits(int side, const uint8_t *sheet);
