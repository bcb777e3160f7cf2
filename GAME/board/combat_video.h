// The board combat's clip queue and its choice of a clip for an event.
#pragma once
// The queue itself (gBoardClipQueue, NumVideoClips, clear_board_clip_queue)
// is the shell's.
#include "shell/video_tables.h"

// Video parameters of the current board combat (0 attacker, 1 defender).
extern int gVideoSide[2];
extern int gVideoStrengthClass[2];
extern int gVideoTerrainKind[2];
extern int gArtilleryDuelClip;   // 1 during a board artillery duel

// Only while a board combat runs; a clip past the 25 places is reported and dropped.
void add_combat_video_clip(int clip, int side);
int choose_combat_video_clip(int event, int unit_a, int unit_b, int terrain_kind);
int clip_terrain_kind(int hexnum);
