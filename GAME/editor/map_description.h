// The map description file and the map-size dialog.
#pragma once
#include <windows.h>

constexpr int MAP_SIZE_DIALOG = 156;

// Lines "xsize=", "ysize=" and "description=" into gMapDesc.
void read_map_description(const char *file_name);
INT_PTR CALLBACK map_size_dlg_proc(HWND dlg, UINT msg, WPARAM wparam, LPARAM lparam);
