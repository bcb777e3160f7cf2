// The game palette: an identity palette whose picture colours are reserved
// entries, so that colour changes need no redraw on a palette display. On a
// true-colour display the surfaces' colour tables change instead and the
// screen surface is copied to the window again so that the change shows.
#include "shell/palette.h"

#include <cstring>

#include "platform/wing/wing.h"
#include "shell/blits.h"
#include "shell/errors.h"
#include "shell/waits.h"
#include "shell/surfaces.h"

uint8_t gPaletteRgb6[PALETTE_BYTES];
uint8_t gBlackPalette[PALETTE_BYTES];
uint8_t gSavedPalette[PALETTE_BYTES];
GameLogPalette gLogPalette;
HPALETTE gGamePalette;
RGBQUAD gDibColorTable[256];

// The Windows default palette's twenty static colours: the first ten go to
// entries 0-9, the last ten to 246-255.
static const uint8_t kStaticColours[20][3] = {
    {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
    {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
    {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
    {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
};

static void set_surface_colours(int first, int count)
{
    const RGBQUAD *colours = &gDibColorTable[first];
    if (gOverviewDC)
        WinGSetDIBColorTable(gOverviewDC, first, count, colours);
    if (gScreenDC)
        WinGSetDIBColorTable(gScreenDC, first, count, colours);
    if (gPopupDC)
        WinGSetDIBColorTable(gPopupDC, first, count, colours);
}

// Without a system palette a colour change shows only through a new copy.
static void show_colour_change()
{
    if (TopLevelDC && gScreenDC && !wing_display_is_palette_based())
        blit_screen();
}

static void log_entry_to_dib(int i)
{
    gDibColorTable[i].rgbRed = gLogPalette.palPalEntry[i].peRed;
    gDibColorTable[i].rgbGreen = gLogPalette.palPalEntry[i].peGreen;
    gDibColorTable[i].rgbBlue = gLogPalette.palPalEntry[i].peBlue;
    gDibColorTable[i].rgbReserved = 0;
}

void clear_system_palette()
{
    GameLogPalette black;
    std::memset(&black, 0, sizeof black);
    black.palVersion = 0x300;
    black.palNumEntries = 256;
    for (PALETTEENTRY &e : black.palPalEntry)
        e.peFlags = PC_NOCOLLAPSE;
    HPALETTE palette = CreatePalette(reinterpret_cast<LOGPALETTE *>(&black));
    if (!palette)
        return;
    HDC screen = GetDC(nullptr);
    HPALETTE old = SelectPalette(screen, palette, FALSE);
    RealizePalette(screen);
    SelectPalette(screen, old, FALSE);
    ReleaseDC(nullptr, screen);
    DeleteObject(palette);
}

HPALETTE make_identity_palette(const RGBQUAD *table, int count)
{
    if (count > 256)
        count = 256;
    HDC screen = GetDC(nullptr);
    int statics = GetDeviceCaps(screen, NUMCOLORS);
    // A true-colour display reports no static colours; keep the usual twenty.
    if (statics < 0 || statics > 20)
        statics = 20;
    int half = statics / 2;

    std::memset(&gLogPalette, 0, sizeof gLogPalette);
    gLogPalette.palVersion = 0x300;
    gLogPalette.palNumEntries = 256;
    GetSystemPaletteEntries(screen, 0, 256, gLogPalette.palPalEntry);
    ReleaseDC(nullptr, screen);

    for (int i = 0; i < half; i++)
        gLogPalette.palPalEntry[i].peFlags = 0;
    for (int i = half; i < count - half; i++) {
        gLogPalette.palPalEntry[i].peRed = table[i].rgbRed;
        gLogPalette.palPalEntry[i].peGreen = table[i].rgbGreen;
        gLogPalette.palPalEntry[i].peBlue = table[i].rgbBlue;
        gLogPalette.palPalEntry[i].peFlags = PC_RESERVED;
    }
    for (int i = count - half; i < 256 - half; i++)
        gLogPalette.palPalEntry[i].peFlags = PC_RESERVED;
    for (int i = 256 - half; i < 256; i++)
        gLogPalette.palPalEntry[i].peFlags = 0;

    for (int k = 0; k < 20; k++) {
        int i = k < 10 ? k : 236 + k;
        gLogPalette.palPalEntry[i].peRed = kStaticColours[k][0];
        gLogPalette.palPalEntry[i].peGreen = kStaticColours[k][1];
        gLogPalette.palPalEntry[i].peBlue = kStaticColours[k][2];
    }
    return CreatePalette(reinterpret_cast<LOGPALETTE *>(&gLogPalette));
}

void set_static_palette_use(HDC dc)
{
    if (dc) {
        SetSystemPaletteUse(dc, SYSPAL_STATIC);
        return;
    }
    HDC screen = GetDC(nullptr);
    SetSystemPaletteUse(screen, SYSPAL_STATIC);
    ReleaseDC(nullptr, screen);
}

void set_game_palette(const uint8_t *rgb6)
{
    static int called_once_only;
    const int no = 0;
    if (called_once_only != no)
        assert_failed(0, "called_once_only == no", __FILE_NAME__, __LINE__);
    called_once_only = 1;

    RGBQUAD table[256];
    for (int i = 0; i < 256; i++) {
        table[i].rgbRed = static_cast<BYTE>(rgb6[i * 3] * 4);
        table[i].rgbGreen = static_cast<BYTE>(rgb6[i * 3 + 1] * 4);
        table[i].rgbBlue = static_cast<BYTE>(rgb6[i * 3 + 2] * 4);
        table[i].rgbReserved = 0;
    }
    delete_game_palette();
    gGamePalette = make_identity_palette(table, 256);
    set_static_palette_use(nullptr);

    PALETTEENTRY entries[256];
    std::memcpy(entries, gLogPalette.palPalEntry, sizeof entries);
    if (gGamePalette)
        GetPaletteEntries(gGamePalette, 0, 256, entries);
    for (int i = 0; i < 256; i++) {
        gDibColorTable[i].rgbRed = entries[i].peRed;
        gDibColorTable[i].rgbGreen = entries[i].peGreen;
        gDibColorTable[i].rgbBlue = entries[i].peBlue;
        gDibColorTable[i].rgbReserved = 0;
    }
    if (gGamePalette)
        AnimatePalette(gGamePalette, 0, 256, gLogPalette.palPalEntry);
    set_surface_colours(0, 256);
    show_colour_change();
}

int set_palette_range(const uint8_t *rgb6, int first, int count)
{
    if (!rgb6 || count <= 0)
        return 0;
    // Keep to the 256 entries whatever the caller asks.
    if (first < 0) {
        count += first;
        first = 0;
    }
    if (first + count > 256)
        count = 256 - first;
    if (count <= 0)
        return 0;
    for (int i = first; i < first + count; i++) {
        gLogPalette.palPalEntry[i].peRed = static_cast<BYTE>(rgb6[i * 3] * 4);
        gLogPalette.palPalEntry[i].peGreen = static_cast<BYTE>(rgb6[i * 3 + 1] * 4);
        gLogPalette.palPalEntry[i].peBlue = static_cast<BYTE>(rgb6[i * 3 + 2] * 4);
        log_entry_to_dib(i);
    }
    if (gGamePalette)
        AnimatePalette(gGamePalette, first, count, &gLogPalette.palPalEntry[first]);
    set_surface_colours(first, count);
    show_colour_change();
    return 0;
}

void cycle_palette()
{
    PALETTEENTRY *e = &gLogPalette.palPalEntry[FIRST_CYCLE_COLOUR];
    BYTE r = e[0].peRed, g = e[0].peGreen, b = e[0].peBlue;
    for (int i = 0; i < NUM_CYCLE_COLOURS - 1; i++) {
        e[i].peRed = e[i + 1].peRed;
        e[i].peGreen = e[i + 1].peGreen;
        e[i].peBlue = e[i + 1].peBlue;
    }
    e[NUM_CYCLE_COLOURS - 1].peRed = r;
    e[NUM_CYCLE_COLOURS - 1].peGreen = g;
    e[NUM_CYCLE_COLOURS - 1].peBlue = b;
    for (int i = 0; i < NUM_CYCLE_COLOURS; i++)
        log_entry_to_dib(FIRST_CYCLE_COLOUR + i);
    if (gGamePalette)
        AnimatePalette(gGamePalette, FIRST_CYCLE_COLOUR, NUM_CYCLE_COLOURS, e);
    set_surface_colours(FIRST_CYCLE_COLOUR, NUM_CYCLE_COLOURS);
    show_colour_change();
}

void fade_palette_out(int delay_ms)
{
    for (int step = 0; step < 64; step++) {
        for (int i = FIRST_PICTURE_COLOUR * 3;
             i < (FIRST_PICTURE_COLOUR + NUM_PICTURE_COLOURS) * 3; i++) {
            if (gPaletteRgb6[i] > 0)
                gPaletteRgb6[i]--;
        }
        set_palette_range(gPaletteRgb6, FIRST_PICTURE_COLOUR, NUM_PICTURE_COLOURS);
        busy_wait_ms(delay_ms);
    }
}

// The DCs that hold the game palette, selected and realized: realizing
// costs more than the blit of a panel, and every blit asks for it. A DC is
// taken again when it no longer holds the palette (a common DC released and
// reused), and all are forgotten when the palette is made anew or the
// system palette changes hands.
static HDC s_realized[32];
static int s_num_realized;

void forget_realized_palettes()
{
    s_num_realized = 0;
}

int select_game_palette(HDC dc)
{
    if (!gGamePalette || !dc)
        return 0;
    for (int i = 0; i < s_num_realized; i++)
        if (s_realized[i] == dc && GetCurrentObject(dc, OBJ_PAL) == gGamePalette)
            return 0;
    SelectPalette(dc, gGamePalette, FALSE);
    RealizePalette(dc);
    int slot = -1;
    for (int i = 0; i < s_num_realized && slot < 0; i++)
        if (s_realized[i] == dc)
            slot = i;
    if (slot < 0)
        slot = s_num_realized < 32 ? s_num_realized++ : 0;
    s_realized[slot] = dc;
    return 0;
}

void save_game_palette()
{
    std::memcpy(gSavedPalette, gPaletteRgb6, PALETTE_BYTES);
}

void delete_game_palette()
{
    forget_realized_palettes();
    if (gGamePalette) {
        // A palette selected into a DC cannot be deleted: put the stock one back.
        if (TopLevelDC)
            SelectPalette(TopLevelDC, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)),
                          FALSE);
        DeleteObject(gGamePalette);
        gGamePalette = nullptr;
    }
}
