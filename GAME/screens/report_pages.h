// The page layout that the hospital report and the campaign result share:
// a scrolled text between two arrows, a Continue button, over a picture.
#pragma once
#include <windows.h>

#include "shell/ui_controls.h"

constexpr int REPORT_TEXT_SIZE = 300000;

struct ReportPage {
    UiControl *controls;
    char *text;          // REPORT_TEXT_SIZE bytes while the screen is open
    int first_line;
    int total_lines;
    int wide_tabs;       // 1: the wide tab stops
};

// Cuts the arrows and the button from the cursor sheet, builds the
// controls, allocates the text (empty) and sets the first line to 0.
void open_report_page(ReportPage *page, int wide_tabs);
// Counts the wrapped lines of the text and sets the arrows.
void settle_report_page(ReportPage *page);
void close_report_page(ReportPage *page);
// The lines that fit the text rectangle.
int report_page_lines_shown();
// Backdrop, controls and the text from the first line shown.
void paint_report_page(ReportPage *page);
// Scroll commands 1 (up) and 2 (down); 1 when the command was one of them.
int scroll_report_page(ReportPage *page, HWND window, int command);
// The messages every report page handles alike (create and the command of
// Continue excepted): the control list first, paint, erase, mouse hook,
// scrolling. 1 when handled, the result in *result.
int report_page_message(ReportPage *page, HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                        LRESULT *result);
