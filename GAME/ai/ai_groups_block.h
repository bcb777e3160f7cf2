// The computer opponent's groups inside a saved game's state block.
#pragma once
#include "data/board_file_bytes.h"

// Game types 0, 1, 10 and 11: the computer side's 50 group records, each
// active one followed by its three unit lists.
void save_ai_groups(ByteWriter *w);
// 1 when the groups were read (or the game type carries none); 0 for a
// damaged block, which changes nothing.
int load_ai_groups(ByteReader *r);
void reset_ai_state();
