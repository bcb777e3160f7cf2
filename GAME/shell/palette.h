// The game's 256-colour palette: the 6-bit working palette that the picture
// loaders fill, the identity logical palette made once at start-up, and the
// colour tables of the surfaces. Entries 0-9 and 246-255 are the display's
// static colours; pictures use 10-245; 72-75 cycle.
#pragma once
#include <cstdint>

#include <windows.h>

constexpr int PALETTE_BYTES = 768;
constexpr int FIRST_PICTURE_COLOUR = 10;
constexpr int NUM_PICTURE_COLOURS = 236;
constexpr int FIRST_CYCLE_COLOUR = 72;
constexpr int NUM_CYCLE_COLOURS = 4;

// Red, green, blue of each entry, 6-bit values 0-63.
extern uint8_t gPaletteRgb6[PALETTE_BYTES];
extern uint8_t gBlackPalette[PALETTE_BYTES];
extern uint8_t gSavedPalette[PALETTE_BYTES];

struct GameLogPalette {
    WORD palVersion;
    WORD palNumEntries;
    PALETTEENTRY palPalEntry[256];
};
extern GameLogPalette gLogPalette;
extern HPALETTE gGamePalette;
// Blue, green, red, reserved; 8-bit values; set on the three surfaces.
extern RGBQUAD gDibColorTable[256];

void clear_system_palette();
// table: count entries of blue, green, red, reserved.
HPALETTE make_identity_palette(const RGBQUAD *table, int count);
void set_static_palette_use(HDC dc);
// Once only; a second call is an assertion failure.
void set_game_palette(const uint8_t *rgb6);
int set_palette_range(const uint8_t *rgb6, int first, int count);
void cycle_palette();
void fade_palette_out(int delay_ms);
int select_game_palette(HDC dc);
// The next select_game_palette realizes the palette again in every DC.
void forget_realized_palettes();
void save_game_palette();

// Frees the game palette (shutdown).
void delete_game_palette();
