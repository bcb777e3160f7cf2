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

// The module the editor's modal dialogs come from.
HINSTANCE editor_resources();
