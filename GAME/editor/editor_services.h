// What the menu commands ask of the scenario editor.
#pragma once
#include <windows.h>

struct OrgRecord;

void prepare_org_unit_for_placing(OrgRecord *org, int org_index);
void clear_all_terrain_mods();
void repaint_random_hexes();
INT_PTR CALLBACK leader_dlg_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK terrain_tool_dlg_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
