// The clip table of the table folder ("video.txt") and the combat clip
// queue that the combat code fills.
#pragma once
#include <cstdint>

constexpr int MAX_VIDEO_ROWS = 350;
constexpr int VIDEO_NAMES = 8;
constexpr int VIDEO_NAME_SIZE = 16;
constexpr int VIDEO_QUEUE_NAME_SIZE = 32;
constexpr int ANY_CLASS_GROUP = 9;

struct VideoClipDesc {
    int32_t side;
    int32_t class_group;     // 0..7, 9 any
    int32_t action;
    int32_t terrain_group;   // 0..2
    int32_t name_count;
    char names[VIDEO_NAMES][VIDEO_NAME_SIZE];
};
static_assert(sizeof(VideoClipDesc) == 20 + VIDEO_NAMES * VIDEO_NAME_SIZE, "clip row layout");

extern VideoClipDesc gVideoClipTable[MAX_VIDEO_ROWS];
extern int gNumVideoRows;

// MAX_VIDEO_CLIPS and NumVideoClips: one count for the names queued here
// and the board model's clip entries.
constexpr int MAX_VIDEO_CLIPS = 25;

struct BoardClipEntry {
    int clip;
    int side;
    int strength_class;          // -1 none
    int terrain_kind;
};

extern BoardClipEntry gBoardClipQueue[MAX_VIDEO_CLIPS];
extern int NumVideoClips;
// Empties the board model's entries and the shared count.
void clear_board_clip_queue();
// The names of the hex-world combat's clips.
extern char gVideoClipQueue[MAX_VIDEO_CLIPS][VIDEO_QUEUE_NAME_SIZE];

// Rows whose leading number (the name count) is 1 to 9999, tab-separated:
// name count, side, class group, action, terrain group, up to 8 names of
// at most 15 characters. A missing file is fatal; a broken one (a name
// count above its names, a long name, more than 350 rows) is refused with a
// message and the table stays as it was. Returns the row count or -1.
int read_video_table(const char *path);
// The class group of a unit class (1..12), or -1.
int video_class_group(int unit_class);
// The terrain group of a hex's features.
int video_terrain_group(int32_t features);
// The first row that fits, or -1.
int find_video_row(int side, int class_group, int action, int terrain_group);
// Appends a clip for the unit, its target hex and the action while an
// attack executes.
void queue_combat_video(int unit, int hexnum, int action);
// Appends a clip name; a full queue is an assertion failure and keeps the
// name out.
void append_video_clip(const char *name);
