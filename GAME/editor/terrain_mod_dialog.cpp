// Dialog 118: one of the 72 terrain modifiers for the tool hex.
#include <cstdio>

#include "editor/editor_context.h"
#include "editor/editor_dialogs.h"
#include "editor/editor_forms.h"
#include "res/editor_dialogs.h"
#include "screens/map_view.h"
#include "shell/blits.h"
#include "shell/errors.h"
#include "shell/hex_terrain_graphics.h"
#include "shell/palette.h"
#include "shell/surfaces.h"
#include "shell/window_helpers.h"

// The order morale, movement, attack, natural, prepared is shared with the values filled in below
// and the texts handed to store_terrain_mod_values; changing one means changing all.
static const int kModEdits[5] = {IDC_TM_MORALE, IDC_TM_MOVEMENT, IDC_TM_ATTACK, IDC_TM_NATURAL, IDC_TM_PREPARED};
// 70 by 60, the size of a full-size modifier picture.
static const RECT kPicture = {153, 9, 223, 69};

// With from_hex set, as on opening, the modifier of the tool hex becomes the current one. After a
// scroll step it is 0, or the hex would undo the step just made.
static void init_terrain_mod_dialog(HWND dlg, int from_hex)
{
    // Limits only what the user types; values set by the program are not cut.
    for (int id : kModEdits)
        SendDlgItemMessageA(dlg, id, EM_LIMITTEXT, 3, 0);
    // Hex 1234 is column 12, row 34.
    int x = gToolHex / 100, y = gToolHex % 100;
    if (from_hex && gToolHex >= 0 && x < WORLD_COLS && y < WORLD_ROWS) {
        int m = gWorld[x][y].terrain_mod;
        // A hex without a valid modifier leaves the current choice as it is.
        if (m >= 0 && m < NUM_TERR_MODS)
            gCurTerrMod = m;
    }
    if (gCurTerrMod < 0 || gCurTerrMod >= NUM_TERR_MODS)
        gCurTerrMod = 0;
    const TerrainMod &t = gTerrMods[gCurTerrMod];
    const int v[5] = {t.morale, t.movement, t.attack_cost, t.natural_cover, t.prepared_cover};
    for (int i = 0; i < 5; i++)
        SetDlgItemInt(dlg, kModEdits[i], v[i], TRUE);
    SetDlgItemInt(dlg, IDC_TM_ID, gCurTerrMod, TRUE);
    SetScrollRange(GetDlgItem(dlg, IDC_TM_SCROLL), SB_CTL, 0, NUM_TERR_MODS - 1, FALSE);
    SetScrollPos(GetDlgItem(dlg, IDC_TM_SCROLL), SB_CTL, gCurTerrMod, TRUE);
}

// BeginPaint and EndPaint run even when there is no picture to draw; otherwise Windows would keep
// sending WM_PAINT.
static void paint_modifier(HWND dlg)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(dlg, &ps);
    KAZ_ASSERT(gCurTerrMod>=0);
    KAZ_ASSERT(gCurTerrMod<NUM_TERR_MODS);
    if (gPopupBuffer && gPopupDC && gCurTerrMod >= 0 && gCurTerrMod < NUM_TERR_MODS &&
        gTerrModSprites[gCurTerrMod].pixels) {
        // The sprite is transparent, so the area is filled first; otherwise the modifier shown
        // before would remain visible through it.
        for (int r = 0; r < 60; r++)
            for (int c = 0; c < 70; c++)
                gPopupBuffer[r * 640 + c] = 63;
        put_buffered_sprite(gCurTerrMod, gTerrModSprites, gPopupBuffer, 0, 0, 640, nullptr);
        select_game_palette(dc);
        wing_bitblt(dc, kPicture.left, kPicture.top, 70, 60, gPopupDC, 0, 0);
    }
    EndPaint(dlg, &ps);
}

INT_PTR CALLBACK terrain_modifier_dlg_proc(HWND dlg, UINT msg, WPARAM wparam, LPARAM lparam)
{
    switch (msg) {
    case WM_INITDIALOG:
        center_window(dlg, GetParent(dlg));
        init_terrain_mod_dialog(dlg, 1);
        ShowWindow(dlg, SW_SHOW);
        return TRUE;
    case WM_PAINT:
        paint_modifier(dlg);
        return TRUE;
    case WM_HSCROLL: {
        int code = LOWORD(wparam);
        // Only the arrows step through the modifiers; dragging the thumb or clicking the bar does
        // nothing.
        if (code != SB_LINELEFT && code != SB_LINERIGHT)
            return TRUE;
        gCurTerrMod = step_terrain_mod(gCurTerrMod, code == SB_LINELEFT ? -1 : 1);
        // Refills the fields from the table, so values typed but not confirmed with OK are lost on
        // a step.
        init_terrain_mod_dialog(dlg, 0);
        // No erase is needed, since painting covers the whole rectangle.
        InvalidateRect(dlg, &kPicture, FALSE);
        (void)lparam;
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wparam) == IDOK) {
            char texts[5][16];
            const char *p[5];
            for (int i = 0; i < 5; i++) {
                GetDlgItemTextA(dlg, kModEdits[i], texts[i], sizeof texts[i]);
                p[i] = texts[i];
            }
            store_terrain_mod_values(p, gToolHex);
            EndDialog(dlg, 1);
            request_map_redraw(1);
            return TRUE;
        }
        if (LOWORD(wparam) == IDCANCEL) {
            // Typed values are dropped, but gCurTerrMod keeps the modifier last scrolled to.
            EndDialog(dlg, 0);
            return TRUE;
        }
        break;
    case WM_CLOSE: EndDialog(dlg, 0); return TRUE;
    }
    return FALSE;
}
