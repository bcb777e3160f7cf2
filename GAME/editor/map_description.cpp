/*
 * Reads and writes the map's size and description as key=value lines, and lets the user choose a
 * size in a dialog. Both the reader and the dialog end in gMapDesc, but they keep different
 * limits: a file has to fit the world grid, while the dialog has its own smallest and largest
 * size. A refused file or size leaves gMapDesc unchanged, and cancelling the dialog restores the
 * copy taken when it opened.
 */
#include "editor/map_description.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/table_lines.h"
#include "data/world_grid.h"
#include "editor/editor_context.h"
#include "editor/editor_forms.h"
#include "editor/order_of_battle.h"
#include "res/editor_dialogs.h"
#include "shell/errors.h"
#include "shell/window_helpers.h"

// A size value: a decimal number with nothing after it but blanks.
static bool size_value(const char *text, int *out)
{
    const char *p = text;
    while (*p == ' ' || *p == '\t')
        p++;
    // A sign is let through here: -5 is a number, and the range test in read_map_description
    // refuses it.
    if (*p == '+' || *p == '-')
        p++;
    // At least one digit is required, so an empty value fails.
    if (*p < '0' || *p > '9')
        return false;
    while (*p >= '0' && *p <= '9')
        p++;
    for (; *p; p++)
        if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n')
            return false;
    *out = leading_number(text);
    return true;
}

// Both sizes must be there as numbers and fit the world grid; a file that
// does otherwise is refused whole and changes nothing.
int read_map_description(const char *file_name)
{
    char name[260];
    copy_text(name, sizeof name, file_name);
    remove_chars(name, '\n');
    FILE *f = fopen(name, "rt");
    if (!f) {
        fatal_error(0, "File not found", name, 0);
        return -1;
    }
    // Reading into a copy means gMapDesc changes only after the checks have passed. Starting from
    // the current values keeps the old description when the file has no description= line.
    MapDesc read = gMapDesc;
    bool have_x = false, have_y = false, numbers = true;
    char line[TABLE_LINE_BUFFER];
    while (read_table_line(f, line, sizeof line)) {
        if (strncmp(line, "xsize=", 6) == 0) {
            // size_value stands first so that it runs even after an earlier bad value; one bad
            // value keeps numbers false to the end of the file.
            numbers = size_value(line + 6, &read.xsize) && numbers;
            have_x = true;
        } else if (strncmp(line, "ysize=", 6) == 0) {
            numbers = size_value(line + 6, &read.ysize) && numbers;
            have_y = true;
        } else if (strncmp(line, "description=", 12) == 0) {
            remove_chars(line, '\n');
            remove_chars(line, '\r');
            copy_text(read.description, sizeof read.description, line + 12);
        }
    }
    fclose(f);
    if (!have_x || !have_y) {
        fatal_error(0, "The map description has no xsize= or no ysize= line", name, 0);
        return -1;
    }
    if (!numbers) {
        fatal_error(0, "The map size in the map description is not a number", name, 0);
        return -1;
    }
    if (read.xsize < 1 || read.xsize > WORLD_COLS || read.ysize < 1 || read.ysize > WORLD_ROWS) {
        char text[400];
        snprintf(text, sizeof text, "Map size %d by %d is outside the %d by %d grid", read.xsize,
                 read.ysize, WORLD_COLS, WORLD_ROWS);
        fatal_error(0, text, name, 0);
        return -1;
    }
    gMapDesc = read;
    return 0;
}

int write_map_description(const MapDesc *desc, const char *path)
{
    FILE *f = create_table_file(path);
    if (!f)
        return -1;
    char text[sizeof desc->description];
    // A line break inside the description would split it, and the rest could be read back as an
    // xsize= or ysize= line.
    copy_text(text, sizeof text, desc->description);
    remove_chars(text, '\n');
    remove_chars(text, '\r');
    fprintf(f, "xsize=%d\nysize=%d\ndescription=%s\n", desc->xsize, desc->ysize, text);
    return close_table_file(f, path);
}

// Text that is no number becomes 0 and so falls under the same range message. A map of 25 by 20 is
// accepted, one of 24 by 50 refused.
int confirm_map_size(const char *width, const char *height)
{
    int w = 0, h = 0;
    if (!read_number_field(width, &w))
        w = 0;
    if (!read_number_field(height, &h))
        h = 0;
    if (w >= 25 && w <= 100 && h >= 20 && h <= 100) {
        gMapDesc.xsize = w;
        gMapDesc.ysize = h;
        return 1;
    }
    char text[200];
    snprintf(text, sizeof text, "Maps may be no smaller than %d by %d and no larger than %d by %d.", 25, 20, 100,
             100);
    editor_error_box(text, "Error");
    return 0;
}

INT_PTR CALLBACK map_size_dlg_proc(HWND dlg, UINT msg, WPARAM wparam, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG: {
        center_window(dlg, GetParent(dlg));
        ShowWindow(dlg, SW_SHOW);
        gSavedMapDesc = gMapDesc;
        HWND w = GetDlgItem(dlg, IDC_MAP_WIDTH), h = GetDlgItem(dlg, IDC_MAP_HEIGHT);
        KAZ_ASSERT(w!=NULL);
        KAZ_ASSERT(h!=NULL);
        // Three characters are enough for the largest size, 100.
        SendMessageA(w, EM_LIMITTEXT, 3, 0);
        SendMessageA(h, EM_LIMITTEXT, 3, 0);
        SetWindowTextA(w, "50");
        SetWindowTextA(h, "50");
        SetFocus(GetDlgItem(dlg, IDOK));
        // FALSE because the focus was set by hand; TRUE would let Windows set it to the first
        // control instead.
        return FALSE;
    }
    case WM_COMMAND:
        if (LOWORD(wparam) == IDOK) {
            char w[16] = "", h[16] = "";
            GetDlgItemTextA(dlg, IDC_MAP_WIDTH, w, sizeof w);
            GetDlgItemTextA(dlg, IDC_MAP_HEIGHT, h, sizeof h);
            // After a refusal the dialog stays open for another try.
            if (confirm_map_size(w, h))
                EndDialog(dlg, 1);
            return TRUE;
        }
        if (LOWORD(wparam) == IDCANCEL) {
            gMapDesc = gSavedMapDesc;
            EndDialog(dlg, 0);
            return TRUE;
        }
        break;
    case WM_CLOSE:
        gMapDesc = gSavedMapDesc;
        EndDialog(dlg, 0);
        return TRUE;
    }
    return FALSE;
}
