// The computer opponent's groups inside a board saved game's state block.
#pragma once
#include "data/board_file_bytes.h"

void save_ai_groups(ByteWriter *w);
// 1 when the groups were read.
int load_ai_groups(ByteReader *r);
void reset_ai_state();
