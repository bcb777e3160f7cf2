// The sprite tables of the battle screens and the frame and button drawers.
#pragma once
#include <cstdint>

#include <windows.h>

#include "screens/screen_controls.h"
#include "shell/sprites.h"

constexpr int MAX_SCREEN_PART_SPRITES = 72;

extern SpriteDesc gScreenPartSprites[MAX_SCREEN_PART_SPRITES];
extern int gNumScreenPartSprites;

// Named screen parts (indices into gScreenPartSprites).
constexpr int SP_PANEL_BG = 0;          // + side
constexpr int SP_PORTRAIT_BOX = 2;      // 3 states of panel 116, then 117
constexpr int SP_INFO_BOX = 8;
constexpr int SP_TERRAIN_BOX = 14;
constexpr int SP_CHARGE_BOX = 20;
constexpr int SP_BAR1_BG = 50;          // 111 by 23 (phase 928), then 114 by 23
constexpr int SP_BAR2_BG = 51;
constexpr int SP_MESSAGE_BG = 52;       // 257 by 23 (phase 929), then another
constexpr int SP_TURN_BG = 53;
constexpr int SP_CHARGE_PICTURES = 58;  // disabled, 116 up/down, 117 up/down, rally

// "scrnpart.lbm" and "weappart.lbm" with their cuts; fatal -73 when missing.
void load_screen_part_sprites();
// 1 once the screen-part sheet is loaded.
int screen_parts_loaded();
void load_ui_sprites();

// Weapon parts of "weappart.lbm": rating classes (group 3 * side + rating,
// rating 0 organisation, 1 health, 2 morale; cells 0-3 by day, 4-7 at night),
// then the unit type pictures (48 + 26 * side, + 13 at night).
constexpr int NUM_WEAPON_PART_SPRITES = 100;
extern SpriteDesc gWeaponPartSprites[NUM_WEAPON_PART_SPRITES];
extern int gNumWeaponPartSprites;
// The board panels' pictures: the labels strip of the cursor sheet (the
// board weapon portraits), and from the preview picture the leader
// portraits and the wide (terrain) portraits.
constexpr int NUM_LABEL_STRIP_SPRITES = 40;
constexpr int NUM_OF_LEADER_PORTAIT_SPRITES = 98;
constexpr int NUM_WIDE_PORTRAIT_SPRITES = 24;
extern SpriteDesc gLabelStripSprites[NUM_LABEL_STRIP_SPRITES];
extern SpriteDesc gBoardLeaderPortraits[NUM_OF_LEADER_PORTAIT_SPRITES];
extern SpriteDesc gWidePortraits[NUM_WIDE_PORTRAIT_SPRITES];
extern int gBoardPanelSpritesCut;
void cut_board_panel_sprites();
void load_overview_tiles();
void load_terrain_portraits();
void load_weapon_portraits();

// Smoke and fire: 0 large smoke, 1 small smoke, 2 + side muzzle smoke at
// normal zoom, 4 + side at half zoom.
constexpr int NUM_SMOKE_SPRITES = 6;
extern SpriteDesc gSmokeSprites[NUM_SMOKE_SPRITES];
extern int gNumSmokeSprites;
void cut_smoke_sprites();
// Smoke picture kind 0 (large) or 1 (small) into the back buffer, clipped to
// the map view; another kind is reported.
void draw_smoke(int kind, int x, int y);

void draw_panel_frame(uint8_t *buffer, int x1, int y1, int x2, int y2);
void draw_button_face(uint8_t *buffer, int state, int x1, int y1, int x2, int y2);
// Top-level client position of a window's top-left corner.
POINT window_origin(HWND window);
void draw_sprite_in_window(HWND window, int sprite, const SpriteDesc *table, int x, int y);
