// The map view's scroll origin: the first visible hex column and row, kept
// in shell/view_state.h.
#pragma once
#include "shell/view_state.h"
