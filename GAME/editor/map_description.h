// The map description file and the map-size dialog.
#pragma once
#include <windows.h>

#include "data/world_grid.h"

constexpr int MAP_SIZE_DIALOG = 156;

// Lines "xsize=", "ysize=" and "description=" into gMapDesc; 0 read, -1
// when the file is missing or declares a size outside the grid (after a
// message; gMapDesc then keeps what it held).
int read_map_description(const char *file_name);
// The three lines of a map description file; 0, or -1 after the report.
int write_map_description(const MapDesc *desc, const char *path);
// Ends with 1 on "Confirm" (size stored), 0 on "Cancel" (size restored).
INT_PTR CALLBACK map_size_dlg_proc(HWND dlg, UINT msg, WPARAM wparam, LPARAM lparam);
