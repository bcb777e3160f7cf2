// The terrain works that the rules and the computer opponent ask of the
// editor: pontoon bridges, abatis, forts and ruins. Each takes (column, row,
// rebuild flag) and answers 1 on success, 0 when the terrain cannot take the
// change, leaving the hex and its neighbours as they were.
#pragma once
#include "editor/editor_services.h"   // the works themselves
