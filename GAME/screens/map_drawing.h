// The battle map drawn into the back buffer: the visible hexes, their
// overlays and numbers, the units, the selection marks and the labels.
#pragma once
#include <cstdint>

#include "shell/sprites.h"

// The map marks cut from the cursor and parts sheet.
constexpr int MAX_MAP_OVERLAY_SPRITES = 20;
extern SpriteDesc gMapOverlaySprites[MAX_MAP_OVERLAY_SPRITES];
extern int gNumMapOverlaySprites;
extern int gHexOutlineSprite;
extern int gHalfHexOutlineSprite;


void draw_visible_hexes(uint8_t *buffer);
void draw_map_hex(int column, int row, int *x, int *y, uint8_t *buffer);
void draw_map_units(uint8_t *buffer);
void draw_map_units_hexworld(uint8_t *buffer);
void draw_selection_markers();
void draw_map_labels(uint8_t *buffer);
// A text in the font into a cleared w by h box (pitch w), with the font's
// kerning; what passes the box's right edge is cut.
struct FontRecord;
void render_text_to_buffer(const char *text, const FontRecord *font, uint8_t *box, int w, int h);
void grey_out_hex(uint8_t *buffer, int x, int y, int shade);
// Redraws one hex fully and copies it to the window; 0 when not in view.
int redraw_hex_at(int hex, int *x, int *y, uint8_t *buffer);
// Copies the view rectangle of the back buffer to the window.
void blit_map_view();

// The twelve report overlays of the view menu.
void toggle_report_overlay(int menu_id);
void check_overlay_menu_items();
// The flag of a menu id, or null.
int *get_overlay_flag(int menu_id);
