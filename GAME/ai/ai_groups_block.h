// The computer opponent's groups inside a saved game's state block.
#pragma once
#include "ai/ai_services.h"   // save_ai_groups, load_ai_groups, reset_ai_state
#include "data/board_file_bytes.h"
