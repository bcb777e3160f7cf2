// Stand-in: the services of other subsystems that the screens around the
// battle call and that are not built yet. Each group names its owner; the
// least bodies are in stand_in_services.cpp. When the owner's header lands,
// include it instead and delete the group here and its bodies.
#pragma once
#include <cstdint>
#include <windows.h>

struct SpriteDesc;

#include "TOLV/main_window.h"
#include "screens/screen_services.h"

constexpr UINT UM_REDRAW = 1281;

// ---- Battle screen (screens: sprites and screen parts, overview maps) --
void load_ui_sprites();
// A saved overview picture in a 150 by 150 box at (x, y), framed by the
// eight frame pieces when given, through the remap table when given.
int show_saved_overview(const char *path, int x, int y, SpriteDesc *frame, const uint8_t *remap);

// ---- Leader portraits (editor) -----------------------------------------
// The leader portraits (112 cells, the first half side 0).
extern SpriteDesc *gLeaderPortraitSprites;
extern int gNumLeaderPortraits;

// ---- Board model (board) -----------------------------------------------
int start_loaded_battle(const char *file, int saved_game);
