// The queue of combat video clips that both battle models fill during one
// attack and play after it, and the board's choice of a clip for an event.
#pragma once

constexpr int MAX_VIDEO_CLIPS = 25;
constexpr int VIDEO_CLIP_NAME = 32;

struct CombatClipEntry {
    char name[VIDEO_CLIP_NAME];  // hex-world clip name ("" on the board)
    int clip;                    // board clip number, -1 on the hex world
    int side;
    int strength_class;          // -1 none
    int terrain_kind;
    // The request of a hex-world clip: unit, hex and action.
    int unit;
    int hexnum;
    int action;
};

extern CombatClipEntry gVideoClipQueue[MAX_VIDEO_CLIPS];
extern int NumVideoClips;

// Video parameters of the current board combat (attacker, defender).
extern int gVideoSide[2];
extern int gVideoStrengthClass[2];
extern int gVideoTerrainKind[2];
extern int gArtilleryDuelClip;   // 1 during a board artillery duel

// A hex-world clip for the unit, its target hex and the action; only while
// an attack order executes. The name is chosen from the clip table when the
// video layer offers one for the row.
void queue_combat_video(int unit, int hexnum, int action);
void add_combat_video_clip(int clip, int side);
int choose_combat_video_clip(int event, int unit_a, int unit_b, int terrain_kind);
int clip_terrain_kind(int hexnum);
// Plays the queued clips (when clips are switched on) and empties the queue.
void play_video_queue();
void clear_video_queue();
// Hex-world grouping of the clip table: terrain group of a hex, class group
// of a unit class (-1 none).
int clip_terrain_group(int hexnum);
int clip_class_group(int unit_class);
