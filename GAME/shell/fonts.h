// Bitmap fonts cut from the sheets "fonts.lbm" and "font5.lbm", and text
// drawing into 640-wide buffers. Text is Windows-1252 bytes.
#pragma once
#include <cstdint>

#include "shell/sprites.h"

struct FontRecord {
    int32_t cell_width;
    int32_t cell_height;
    int32_t line_height;
    int32_t widths[256];     // advance of each code, 0 without a glyph
    uint8_t *glyphs[256];    // the code's cell in its sheet, or null
};

constexpr int DIGIT_GLYPHS = 11;   // 0-9 and the blank glyph
constexpr int DIGIT_BLANK = 10;
struct DigitFont {
    int32_t cell_width;
    int32_t cell_height;
    int32_t widths[DIGIT_GLYPHS];
    uint8_t *glyphs[DIGIT_GLYPHS];
};

// The sheets stay loaded for the program's life.
extern uint8_t *gFontSheet;    // "fonts.lbm"
extern uint8_t *gFont5Sheet;   // "font5.lbm"

extern FontRecord *gSmallFont;
extern FontRecord *gPanelFont;
extern FontRecord *gCampaignFont;
extern FontRecord *gListFont;
extern FontRecord *button_font;
extern FontRecord *gReportFont;
extern FontRecord *gDescriptionFont;
extern FontRecord *gHexNumberFont;
extern FontRecord *gTitleFontA;
extern FontRecord *gControlFontA;
extern FontRecord *gControlFontB;
extern FontRecord *gTitleFontB;
extern FontRecord *gReinforcementFont;
extern DigitFont *gDigitFont1;
extern DigitFont *gDigitFont2;
extern DigitFont *gDigitFont3;
extern DigitFont *gDigitFont4;
extern DigitFont *gDigitFont5;
extern DigitFont *gDigitFont6;

// Loads both sheets once and builds every font; 0, or 1 when a sheet could
// not be loaded (its fonts stay null).
int load_fonts();
// Frees every font record that was built (the sheets go with the buffers).
void free_fonts();
// Start-up: every font record pointer := null, nothing freed.
void clear_font_records();

// New malloc'd records, or null when memory is short. second_x -1: ASCII only.
FontRecord *build_font(uint8_t *sheet, int ascii_row, int second_x, int second_y,
                       int cell_width, int cell_height, int line_height);
DigitFont *build_digit_font(uint8_t *sheet, int x, int y, int cell_width, int cell_height);
int measure_glyph(int code, const uint8_t *cell, int cell_width, int cell_height);

int GetStringWidth(const char *text, const FontRecord *font);
int get_font_height(const FontRecord *font);

// Results: 0 drawn; 1 null argument; 2 y above the clip; 3 the row would end
// below the clip; 4 y below the clip; 5 the text ended left of the clip;
// 6 past the right edge without wrap; 7 wrapped below the clip.
int draw_text(const char *text, const FontRecord *font, uint8_t *dest, int x, int y,
              const ClipRect *clip, int wrap);
int draw_text_colored(int colour, const char *text, const FontRecord *font, uint8_t *dest,
                      int x, int y, const ClipRect *clip, int wrap);
int draw_number(const char *digits, const DigitFont *font, uint8_t *dest, int x, int y,
                int field_width, const ClipRect *clip, int wrap);

// colour -1 keeps the glyphs' colours; alignment 0 left, 1 centred, 2 right;
// rect null is the whole screen.
void draw_wrapped_text(int colour, const char *text, const FontRecord *font, uint8_t *dest,
                       const ClipRect *rect, int alignment, int scroll_pos);
void draw_wrapped_text_tabbed(int colour, const char *text, const FontRecord *font,
                              uint8_t *dest, const ClipRect *rect, int alignment,
                              int scroll_pos);
void draw_wrapped_text_wide_tabs(int colour, const char *text, const FontRecord *font,
                                 uint8_t *dest, const ClipRect *rect, int alignment,
                                 int scroll_pos);
void draw_text_in_rect(int colour, const char *text, const FontRecord *font, uint8_t *dest,
                       const ClipRect *rect, int alignment);
void draw_text_aligned_at(int colour, const char *text, const FontRecord *font,
                          uint8_t *dest, int x, int y, const ClipRect *clip, int alignment);
int count_wrapped_lines(const char *text, const FontRecord *font, const ClipRect *rect);
