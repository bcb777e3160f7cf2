// The scenario editor's dialog procedures.
#pragma once
#include <windows.h>

INT_PTR CALLBACK terrain_tool_dlg_proc(HWND dlg, UINT msg, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK vp_hex_dialog_proc(HWND dlg, UINT msg, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK map_label_dialog_proc(HWND dlg, UINT msg, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK terrain_modifier_dlg_proc(HWND dlg, UINT msg, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK leader_dlg_proc(HWND dlg, UINT msg, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK replacement_pool_dlg_proc(HWND dlg, UINT msg, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK brigade_dlg_proc(HWND dlg, UINT msg, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK unit_org_dlg_proc(HWND dlg, UINT msg, WPARAM wparam, LPARAM lparam);
// The open organisation dialog shows the tables again with org (or, for
// -1, its own choice) chosen; nothing while none is open.
void org_dialog_tables_changed(int org);
INT_PTR CALLBACK scenario_setup_dlg_proc(HWND dlg, UINT msg, WPARAM wparam, LPARAM lparam);
// Scenario Setup's text editor (lparam 0 the description, 1 the full
// briefing) and its choice of the two army commanders.
INT_PTR CALLBACK scenario_text_dlg_proc(HWND dlg, UINT msg, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK scenario_commanders_dlg_proc(HWND dlg, UINT msg, WPARAM wparam, LPARAM lparam);
// Find leader / find unit: end with the chosen leader or organisation
// index, -1 for none; they list the side gEditSide.
INT_PTR CALLBACK find_leader_dlg_proc(HWND dlg, UINT msg, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK find_unit_dlg_proc(HWND dlg, UINT msg, WPARAM wparam, LPARAM lparam);
// Turn selection: ends with 1 when EditorTurn was set.
INT_PTR CALLBACK turn_selection_dlg_proc(HWND dlg, UINT msg, WPARAM wparam, LPARAM lparam);


// The module the editor's modal dialogs come from.
HINSTANCE editor_resources();
