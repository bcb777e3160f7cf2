// Stand-in: the services of other subsystems that the screens around the
// battle call and that are not built yet. Each group names its owner; the
// least bodies are in stand_in_services.cpp. When the owner's header lands,
// include it instead and delete the group here and its bodies.
#pragma once
#include <cstdint>
#include <windows.h>

struct SpriteDesc;

#include "TOLV/main_window.h"
#include "screens/battle_pictures.h"
#include "screens/saved_overview.h"
#include "screens/screen_services.h"

// The board model's start of a battle.
#include "board/turn_sequence.h"
