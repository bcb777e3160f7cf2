// Stand-in until the video clips are built: the requests are counted and
// dropped; no clip is chosen or played.
#include "shell/combat_clip_queue.h"

static int gQueuedClipRequests;

void queue_combat_video(int, int, int) { gQueuedClipRequests++; }
void play_video_queue() { gQueuedClipRequests = 0; }
