// The queue of combat clips that the hex-world combat fills during one
// attack and plays after it (the queue and its reader: shell/video_tables.h,
// the player: shell/video.h).
#pragma once
#include "shell/video.h"
#include "shell/video_tables.h"
