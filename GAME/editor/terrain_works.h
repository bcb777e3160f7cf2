// The terrain works that the rules and the computer opponent ask of the
// editor: pontoon bridges, abatis, forts and ruins.
#pragma once
#include "editor/editor_services.h"   // the works themselves
