// The scrolled text pages between battles.
#include "screens/report_pages.h"

#include <cstdlib>
#include <cstring>

#include "screens/generic_window.h"
#include "screens/screen_controls.h"
#include "shell/fonts.h"
#include "shell/game_state.h"
#include "shell/mouse.h"
#include "shell/sprites.h"
#include "shell/surfaces.h"

// Runs a full-screen page of wrapped text that scrolls one line at a time between two arrows. A
// caller opens the page, fills its text buffer and then settles it, which counts the wrapped lines
// and sets the arrows. From there report_page_message serves the window: a press moves the first
// line, painting draws from that line, and destruction frees the controls and the text. Position
// and line count live in the caller's ReportPage, while the sprites are shared between pages.
static SpriteDesc page_sprites[6];   // up, up pressed, down, down pressed, Continue, pressed
static const int32_t kPageSprites[6][SPRITE_RECT_WORDS] = {
    {302, 1, 27, 35, 0},  {358, 1, 27, 35, 0},  {329, 1, 27, 35, 0},
    {385, 1, 27, 35, 0},  {302, 37, 35, 17, 0}, {338, 37, 35, 17, 0}};
// The leading numbers 1 and 2 are the ids that set_arrows looks up and the commands that
// scroll_report_page takes, so they must change together.
static const int32_t kPageButtons[3][PUSH_BUTTON_WORDS] = {
    {1, 22, 78, 27, 35, 0, 0, 1, 0, 0},
    {2, 22, 386, 27, 35, 0, 2, 2, 0, 0},
    {3, 590, 439, 42, 19, 0, 4, 3, 0, 0},
};
static const ClipRect kReportText = {71, 45, 622, 429};

int report_page_lines_shown()
{
    int h = get_font_height(gCampaignFont);
    // The rectangle is 384 pixels high, so a 16-pixel font shows 24 lines. A height of 0 gives 1
    // instead of a division by zero.
    return h > 0 ? (429 - 45) / h : 1;
}

void open_report_page(ReportPage *page, int wide_tabs)
{
    uint8_t *sheet = gCursorSheet ? gCursorSheet : gPictureSheet;
    define_sprites_from_rects(page_sprites, &kPageSprites[0][0], sheet, 6);
    page->controls = add_push_buttons(nullptr, &kPageButtons[0][0], gBackdropBuffer, page_sprites, 3);
    // Opening a page again releases its old text here, so text must be null or a heap pointer on
    // entry.
    free(page->text);
    page->text = static_cast<char *>(calloc(REPORT_TEXT_SIZE, 1));
    page->first_line = 0;
    page->total_lines = 0;
    page->wide_tabs = wide_tabs;
}

static void set_arrows(ReportPage *page)
{
    UiControl *up = find_ui_control(page->controls, 1);
    UiControl *down = find_ui_control(page->controls, 2);
    int shown = report_page_lines_shown();
    if (page->total_lines <= shown) {
        set_ui_control_enabled(up, 0);
        set_ui_control_enabled(down, 0);
        return;
    }
    set_ui_control_enabled(up, page->first_line >= 1);
    set_ui_control_enabled(down, page->first_line + shown < page->total_lines);
}

void settle_report_page(ReportPage *page)
{
    page->total_lines =
        page->text && gCampaignFont ? count_wrapped_lines(page->text, gCampaignFont, &kReportText) : 0;
    set_arrows(page);
}

void close_report_page(ReportPage *page)
{
    page->controls = free_ui_controls(page->controls);
    free(page->text);
    page->text = nullptr;
}

void paint_report_page(ReportPage *page)
{
    if (!gScreenBuffer)
        return;
    copy_backdrop_to_screen();
    draw_ui_controls(page->controls);
    if (!page->text || !gCampaignFont)
        return;
    if (page->wide_tabs)
        draw_wrapped_text_wide_tabs(-1, page->text, gCampaignFont, gScreenBuffer, &kReportText, 0,
                                    page->first_line);
    else
        draw_wrapped_text_tabbed(-1, page->text, gCampaignFont, gScreenBuffer, &kReportText, 0,
                                 page->first_line);
}

int scroll_report_page(ReportPage *page, HWND window, int command)
{
    if (command == 1) {
        if (page->first_line >= 1)
            page->first_line--;
    } else if (command == 2) {
        if (page->first_line + report_page_lines_shown() < page->total_lines)
            page->first_line++;
    } else {
        return 0;
    }
    set_arrows(page);
    InvalidateRect(window, nullptr, FALSE);
    return 1;
}

int report_page_message(ReportPage *page, HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                        LRESULT *result)
{
    *result = 0;
    LRESULT took = ui_controls_mouse(page->controls, window, message, wparam, lparam);
    // The hit test's answer goes back even when it is 0.
    if (message == WM_NCHITTEST) {
        *result = took;
        return 1;
    }
    if (took)
        return 1;
    switch (message) {
    case WM_DESTROY:
        close_report_page(page);
        screen_destroyed();
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(window, &ps);
        show_mouse_cursor();
        // BeginPaint and EndPaint run even during shutdown, because an update region left invalid
        // makes Windows send WM_PAINT again.
        if (!ShuttingDown) {
            paint_report_page(page);
            show_screen_frame();
        }
        EndPaint(window, &ps);
        return 1;
    }
    case WM_ERASEBKGND:
        *result = 1;
        return 1;
    case WM_MOUSEMOVE:
        return 1;   // the controls gave it to the mouse layer
    case UM_CONTROL_PRESSED:
        // A press of Continue is no scroll command, so it comes back as 0 and is left to the
        // caller.
        return scroll_report_page(page, window, (int)wparam);
    default:
        return 0;
    }
}
