// Drawing text with the bitmap fonts: single lines, word-wrapped text in a
// rectangle, and numbers in a digit font.
#include <cstring>

#include "shell/errors.h"
#include "shell/fonts.h"

namespace {

// Draws text by copying glyph cells into a 640 by 480 buffer, in two ways. draw_text,
// draw_text_colored and draw_number hand glyph codes and a LineStyle to draw_codes, which places
// them from a point and reports how it ended. The rectangle calls go through wrapped_text, which
// asks break_line for one line at a time, aligns it and paints it. count_wrapped_lines runs the
// same breaking without drawing, so its result matches the lines that scroll_pos counts.
constexpr int BUF_W = 640;
constexpr int BUF_H = 480;

// NO_CLIP falls back to the screen too, because the callers read the rectangle's edges.
const ClipRect *text_clip(const ClipRect *clip)
{
    return (!clip || clip == NO_CLIP) ? &gDefaultClipRect : clip;
}

// Draws cols columns of a glyph cell at (x, y); colour -1 keeps the glyph's
// colours. Pixels outside the 640 by 480 buffer are never written.
void draw_cell(const uint8_t *cell, int cols, int rows, uint8_t *dest, int x, int y, int colour)
{
    if (!cell)
        return;
    for (int r = 0; r < rows; r++) {
        int py = y + r;
        if (py < 0 || py >= BUF_H)
            continue;
        // The rows of a glyph cell are 640 bytes apart, whatever the cell's width.
        const uint8_t *src = cell + r * BUF_W;
        uint8_t *out = dest + py * BUF_W;
        for (int c = 0; c < cols; c++) {
            int px = x + c;
            if (src[c] && px >= 0 && px < BUF_W)
                out[px] = colour < 0 ? src[c] : static_cast<uint8_t>(colour);
        }
    }
}

// One line of glyph codes with the rules of draw_text.
struct LineStyle {
    const int32_t *widths;
    uint8_t *const *glyphs;
    int cw, ch;
    int colour;           // -1: the glyphs' own colours
    bool kerning;         // "f", "j" and "y" sit one pixel closer
    bool whole_cell;      // draw the whole cell, not only the glyph's width
    bool first_wraps;     // a first glyph that does not fit always wraps
};

// Returns 0 when all glyphs are done. 2 and 3 mean the line does not fit between top and bottom
// and nothing was drawn, 5 that the text ended left of the clip, 6 that the right edge was met
// without wrapping, 7 that a wrapped line would pass the bottom. Glyphs placed before a 6 or 7
// stay in the buffer.
int draw_codes(const uint8_t *codes, int n, const LineStyle &s, uint8_t *dest, int x, int y,
               const ClipRect *clip, int wrap)
{
    if (x + s.cw - 1 > clip->right) {
        if (!wrap && !s.first_wraps)
            return 6;
        y += s.ch;
        x = clip->left;
    }
    if (clip->top > y)
        return 2;
    if (y + s.ch - 1 > clip->bottom)
        return 3;
    if (y > clip->bottom)
        return 4;
    int i = 0;
    // Glyphs left of the clip are dropped whole, stepping by the cell width and not by each
    // glyph's own. From x -20 with cells of 8 and left 0, three go and drawing starts at 4; a
    // two-character text returns 5.
    if (x < clip->left) {
        do {
            if (i >= n)
                return 5;
            i++;
            x += s.cw;
        } while (x <= clip->left);
    }
    for (; i < n; i++) {
        int c = codes[i];
        // A kerned letter moves one pixel left, and f pulls its follower one closer still, so an f
        // of width 6 advances the pen by 4. The x >= 3 test turns this off near the buffer's left
        // edge.
        bool kern = s.kerning && (c == 'f' || c == 'j' || c == 'y') && x >= 3;
        if (kern)
            x--;
        draw_cell(s.glyphs[c], s.whole_cell ? s.cw : s.widths[c], s.ch, dest, x, y, s.colour);
        x += s.widths[c];
        if (kern && c == 'f')
            x--;
        // Looks ahead at the next glyph's own width. With right 639 and the pen at 630, width 9
        // stays on the line and width 10 wraps.
        if (i + 1 < n && x + s.widths[codes[i + 1]] > clip->right) {
            if (!wrap)
                return 6;
            x = clip->left;
            y += s.ch;
            if (y + s.ch - 1 > clip->bottom)
                return 7;
        }
    }
    return 0;
}

LineStyle font_style(const FontRecord *font, int colour, bool kerning, bool whole_cell,
                     bool first_wraps)
{
    return LineStyle{font->widths, font->glyphs, font->cell_width, font->cell_height,
                     colour,       kerning,      whole_cell,       first_wraps};
}

// ---- Word wrapping -------------------------------------------------------

struct WrappedLine {
    const unsigned char *draw_from;   // first character drawn
    const unsigned char *end;         // one past the last character drawn
    const unsigned char *next;        // where the next line starts
    int measured;                     // width used for the alignment
    bool skip_blanks_next;            // the next line drops its leading blanks
};

bool is_break(unsigned char c)
{
    return c == ' ' || c == '-';
}

// Breaks one line of at most W pixels from p.
WrappedLine break_line(const unsigned char *p, const FontRecord *font, int W, bool skip_blanks)
{
    WrappedLine line;
    line.draw_from = p;
    // Blanks are dropped from drawing only. The scan below starts at p, so they still count
    // towards the line's width.
    if (skip_blanks)
        while (*line.draw_from == ' ')
            line.draw_from++;
    line.skip_blanks_next = false;
    int word_w = 0, line_w = 0, break_w = 0;
    const unsigned char *break_at = nullptr;
    const unsigned char *q = p;
    for (;; q++) {
        unsigned char c = *q;
        // A newline is consumed but the terminator is not, so the callers' loops on *p end there.
        if (c == 0 || c == '\n') {
            line.end = q;
            line.next = c ? q + 1 : q;
            line.measured = line_w;
            return line;
        }
        word_w += font->widths[c];
        line_w += font->widths[c];
        if (is_break(c)) {
            break_at = q + 1;
            break_w = line_w;
            word_w = 0;
        }
        // The character that overflowed is included, so each line takes at least one and the
        // callers' loops end even when W is smaller than a glyph.
        if (word_w > W) {
            // A word longer than the line is cut after this character.
            line.end = line.next = q + 1;
            line.measured = break_at ? break_w : 0;
            return line;
        }
        // With W 100, a break at width 60 and a word that takes the line to 105, the line ends at
        // the break and the word is scanned again for the next line. A blank that itself passes W
        // becomes the break and stays on this line.
        if (line_w > W && break_at) {
            line.end = line.next = break_at;
            line.measured = break_w;
            line.skip_blanks_next = true;
            return line;
        }
    }
}

void wrapped_text(int colour, const char *text, const FontRecord *font, uint8_t *dest,
                  const ClipRect *rect, int alignment, int scroll_pos, int first_tab)
{
    if (scroll_pos < 0) {
        assert_failed(0, "scroll_pos >= 0", __FILE_NAME__, __LINE__);
        return;
    }
    if (!text || !font || !dest || !*text)
        return;
    rect = text_clip(rect);
    const int W = rect->right - rect->left;
    // Starts one line high, since the pen moves down before each drawn line.
    int pen_row = rect->top - font->line_height;
    int skip = scroll_pos;
    bool skip_blanks = false;
    const unsigned char *p = reinterpret_cast<const unsigned char *>(text);
    while (*p) {
        // Scrolled-off lines are still broken, to find where the next one begins, but they do not
        // move the pen.
        if (skip == 0) {
            pen_row += font->line_height;
            // Only whole lines are shown: from top 100 to bottom 140 with line height 16 and cells
            // of 14, lines start at 100 and 116, while 132 + 14 passes 140.
            if (pen_row + font->cell_height > rect->bottom)
                return;
        }
        WrappedLine line = break_line(p, font, W, skip_blanks);
        int x = rect->left;
        if (alignment == 1)
            x = rect->left + (W - line.measured) / 2;
        else if (alignment == 2)
            x = rect->right - line.measured;
        if (skip == 0) {
            const int line_x = x;
            // Stops are fixed from the line's start, not from the pen: a line at 10 with first_tab
            // 180 has them at 190, 310 and so on. The width of the tab's own glyph is added after
            // the jump.
            int next_tab = line_x + first_tab;
            for (const unsigned char *c = line.draw_from; c < line.end; c++) {
                if (*c == '\t' && first_tab > 0) {
                    x = next_tab;
                    next_tab += 120;
                } else {
                    draw_cell(font->glyphs[*c], font->widths[*c], font->cell_height, dest, x,
                              pen_row, colour);
                }
                x += font->widths[*c];
            }
        } else {
            skip--;
        }
        p = line.next;
        skip_blanks = line.skip_blanks_next;
    }
}

} // namespace

int draw_text(const char *text, const FontRecord *font, uint8_t *dest, int x, int y,
              const ClipRect *clip, int wrap)
{
    if (!text || !font || !dest)
        return 1;
    return draw_codes(reinterpret_cast<const uint8_t *>(text), static_cast<int>(std::strlen(text)),
                      font_style(font, -1, true, true, false), dest, x, y, text_clip(clip), wrap);
}

int draw_text_colored(int colour, const char *text, const FontRecord *font, uint8_t *dest, int x,
                      int y, const ClipRect *clip, int wrap)
{
    if (!text || !font || !dest)
        return 1;
    // Unlike draw_text, this does not kern, paints just the glyph's own width, and moves a first
    // cell that does not fit to the next line even when wrap is 0.
    return draw_codes(reinterpret_cast<const uint8_t *>(text), static_cast<int>(std::strlen(text)),
                      font_style(font, colour, false, false, true), dest, x, y, text_clip(clip),
                      wrap);
}

int draw_number(const char *digits, const DigitFont *font, uint8_t *dest, int x, int y,
                int field_width, const ClipRect *clip, int wrap)
{
    if (!digits || !font || !dest)
        return 1;
    // Glyph indexes: blanks for the missing places, then one per character.
    int len = static_cast<int>(std::strlen(digits));
    // Padding on the left right-aligns the number: "42" in a field of 5 becomes three blanks, 4
    // and 2. A longer text is not cut to the field.
    int pad = field_width > len ? field_width - len : 0;
    uint8_t codes[512];
    int n = 0;
    for (int i = 0; i < pad && n < static_cast<int>(sizeof codes); i++)
        codes[n++] = DIGIT_BLANK;
    // A minus sign or any other non-digit is drawn as a blank.
    for (int i = 0; i < len && n < static_cast<int>(sizeof codes); i++)
        codes[n++] = (digits[i] >= '0' && digits[i] <= '9') ? digits[i] - '0' : DIGIT_BLANK;
    // Codes above 10 never occur, so an 11-entry table is enough.
    LineStyle s{font->widths, font->glyphs, font->cell_width, font->cell_height, -1,
                false,        true,         true};
    return draw_codes(codes, n, s, dest, x, y, text_clip(clip), wrap);
}

void draw_wrapped_text(int colour, const char *text, const FontRecord *font, uint8_t *dest,
                       const ClipRect *rect, int alignment, int scroll_pos)
{
    wrapped_text(colour, text, font, dest, rect, alignment, scroll_pos, 0);
}

void draw_wrapped_text_tabbed(int colour, const char *text, const FontRecord *font,
                              uint8_t *dest, const ClipRect *rect, int alignment, int scroll_pos)
{
    wrapped_text(colour, text, font, dest, rect, alignment, scroll_pos, 180);
}

void draw_wrapped_text_wide_tabs(int colour, const char *text, const FontRecord *font,
                                 uint8_t *dest, const ClipRect *rect, int alignment,
                                 int scroll_pos)
{
    wrapped_text(colour, text, font, dest, rect, alignment, scroll_pos, 250);
}

void draw_text_in_rect(int colour, const char *text, const FontRecord *font, uint8_t *dest,
                       const ClipRect *rect, int alignment)
{
    draw_wrapped_text(colour, text, font, dest, rect, alignment, 0);
}

void draw_text_aligned_at(int colour, const char *text, const FontRecord *font, uint8_t *dest,
                          int x, int y, const ClipRect *clip, int alignment)
{
    if (!font)
        return;
    clip = text_clip(clip);
    // One cell high, so wrapped_text has room for a single line and text that wraps loses the
    // rest.
    ClipRect rect = {clip->left, y, clip->right, y + font->cell_height};
    if (alignment == 0) {
        rect.left = x;
    } else if (alignment == 1) {
        // Half the distance to the nearer edge is taken on both sides: x 100 in a clip of 0 to 639
        // gives h 50 and a rectangle from 50 to 150.
        int a = x - clip->left, b = clip->right - x;
        int h = (a < b ? a : b) / 2;
        rect.left = x - h;
        rect.right = x + h;
    } else if (alignment == 2) {
        rect.right = x - 1;
    }
    draw_text_in_rect(colour, text, font, dest, &rect, alignment);
}

int count_wrapped_lines(const char *text, const FontRecord *font, const ClipRect *rect)
{
    if (!text || !font || !*text)
        return 0;
    rect = text_clip(rect);
    // W and the loop must stay as they are in wrapped_text, or the count no longer matches what is
    // drawn. The rectangle's height plays no part.
    const int W = rect->right - rect->left;
    int lines = 0;
    bool skip_blanks = false;
    const unsigned char *p = reinterpret_cast<const unsigned char *>(text);
    while (*p) {
        WrappedLine line = break_line(p, font, W, skip_blanks);
        lines++;
        p = line.next;
        skip_blanks = line.skip_blanks_next;
    }
    return lines;
}
