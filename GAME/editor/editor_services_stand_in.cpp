// Stand-in until the editor's tools land: placing prepares nothing, the
// terrain works do nothing and the two dialogs only close.
#include "editor/editor_services.h"

void prepare_org_unit_for_placing(OrgRecord *, int) {}
void clear_all_terrain_mods() {}
void repaint_random_hexes() {}

INT_PTR CALLBACK leader_dlg_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM)
{
    if (message == WM_INITDIALOG)
        return TRUE;
    if (message == WM_COMMAND && (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL)) {
        EndDialog(dialog, 0);
        return TRUE;
    }
    return FALSE;
}

INT_PTR CALLBACK terrain_tool_dlg_proc(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG;
}
