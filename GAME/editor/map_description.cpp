#include "editor/map_description.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/table_lines.h"
#include "data/world_grid.h"
#include "shell/errors.h"

// The size must fit the world grid; a file that declares more is refused
// whole and changes nothing.
void read_map_description(const char *file_name)
{
    char name[260];
    copy_text(name, sizeof name, file_name);
    remove_chars(name, '\n');
    FILE *f = fopen(name, "rt");
    if (!f) {
        fatal_error(0, "File not found", name, 0);
        return;
    }
    MapDesc read = gMapDesc;
    char line[TABLE_LINE_BUFFER];
    while (read_table_line(f, line, sizeof line)) {
        if (strncmp(line, "xsize=", 6) == 0)
            read.xsize = leading_number(line + 6);
        else if (strncmp(line, "ysize=", 6) == 0)
            read.ysize = leading_number(line + 6);
        else if (strncmp(line, "description=", 12) == 0) {
            remove_chars(line, '\n');
            copy_text(read.description, sizeof read.description, line + 12);
        }
    }
    fclose(f);
    if (read.xsize < 1 || read.xsize > WORLD_COLS || read.ysize < 1 || read.ysize > WORLD_ROWS) {
        char text[400];
        snprintf(text, sizeof text, "Map size %d by %d is outside the %d by %d grid", read.xsize,
                 read.ysize, WORLD_COLS, WORLD_ROWS);
        fatal_error(0, text, name, 0);
        return;
    }
    gMapDesc = read;
}

// Stand-in until the editor's dialogs exist: the dialog keeps the size.
INT_PTR CALLBACK map_size_dlg_proc(HWND dlg, UINT msg, WPARAM wparam, LPARAM)
{
    if (msg == WM_INITDIALOG)
        return TRUE;
    if (msg == WM_COMMAND && (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL)) {
        EndDialog(dlg, 0);
        return TRUE;
    }
    return FALSE;
}
