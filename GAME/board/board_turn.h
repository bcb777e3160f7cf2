// The board model's end of the side's turn (the menu's end-turn command);
// the whole turn sequence is in turn_sequence.h.
#pragma once
#include "board/turn_sequence.h"
