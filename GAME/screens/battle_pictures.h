// The sprite tables of the battle screens and the frame and button drawers.
#pragma once
#include <cstdint>

#include <windows.h>

#include "screens/screen_controls.h"
#include "screens/screen_services.h"
#include "shell/hex_terrain_graphics.h"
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
constexpr int SP_BAR_FRAME = 32;       // + side
constexpr int SP_BAR_LOW = 34;         // low, middle, high
constexpr int SP_BAR_STRENGTH = 37;    // men, then effective strength
constexpr int SP_STAR = 39;            // full, half; + 2 side
constexpr int SP_SUPPLY_MARK = 43;     // full, small; + 2 side
constexpr int SP_ENGAGEMENT_MARK = 47; // full, small
// The bottom-row strips, in cut order.
constexpr int SP_BAR1_BG = 49;          // 111 by 23, phase 928
constexpr int SP_BAR2_BG = 50;          // 80 by 23, phase 928
constexpr int SP_MESSAGE_BG_929 = 51;   // 257 by 23, phase 929
constexpr int SP_TURN_BG = 52;          // 194 by 23, phase 928
constexpr int SP_TURN_BG_929 = 53;      // 191 by 23
constexpr int SP_MESSAGE_BG = 54;       // 257 by 23, the other phases
constexpr int SP_BAR1_BG_929 = 55;      // 114 by 23
constexpr int SP_BAR2_BG_929 = 56;      // 80 by 23
constexpr int SP_CHARGE_PICTURES = 57;  // disabled, 116 up/down, 117 up/down, rally
constexpr int SP_CHARGE_RALLY = SP_CHARGE_PICTURES + 5;

// Named in-game buttons of "mouse01.lbm" (indices into gInGameButtonSprites).
constexpr int IGB_DIG_IN = 6;            // then Fort, Rest, Form, Tent, Menu
constexpr int IGB_FORT = 7;
constexpr int IGB_REST = 8;
constexpr int IGB_FORM = 9;
constexpr int IGB_TENT = 10;
constexpr int IGB_MENU = 11;
constexpr int IGB_PRESSED = 6;           // pressed form = up form + 6
constexpr int IGB_UNDO = 18;             // pressed 19
constexpr int IGB_ZOOM = 20;             // pressed 21
constexpr int IGB_END = 22;              // pressed 23
constexpr int IGB_DONE_PRESSED = 24;
constexpr int IGB_DONE = 25;
constexpr int IGB_TIME_OF_DAY = 34;      // side * 4 + picture
constexpr int IGB_DIG_IN_OFF = 42;       // then Rest, Form unavailable
constexpr int IGB_REST_OFF = 43;
constexpr int IGB_FORM_OFF = 44;

// Small buttons of "scrnpart.lbm": the four arrows (left, right, up, down),
// then the same pressed.
constexpr int NUM_SMALL_BUTTON_SPRITES = 8;
extern SpriteDesc gSmallButtonSprites[NUM_SMALL_BUTTON_SPRITES];
extern int gNumSmallButtonSprites;
void cut_small_button_sprites();

// "scrnpart.lbm" and "weappart.lbm" with their cuts; fatal -73 when missing.
void load_screen_part_sprites();
// 1 once the screen-part sheet is loaded.
int screen_parts_loaded();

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

// The unit panels' portraits, each cell its own copy of its pixels: small
// weapon portraits (128 by 19), the large name plates (174 by 22) and the
// terrain portraits (71 by 30) of the time of day.
constexpr int NUM_WEAPON_PORTRAITS = 63;
constexpr int NUM_TERRAIN_PORTRAITS = 22;
extern BufferedSprite gSmallWeaponPortraits[NUM_WEAPON_PORTRAITS];
extern BufferedSprite gLargeWeaponPortraits[NUM_WEAPON_PORTRAITS];
extern BufferedSprite gTerrainPortraits[NUM_TERRAIN_PORTRAITS];
// The cuts from 640 by 480 sheets; 0, or 1 when memory is short.
int cut_weapon_portraits(const uint8_t *small_sheet, const uint8_t *large_sheet);
int cut_terrain_portraits(const uint8_t *sheet);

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
