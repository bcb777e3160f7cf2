// The map clicks of editor mode: the terrain tools, putting down the unit or
// commander that waits for a click, the unit tool's select and move, and the
// brigade dialog on a shifted right click.
#include "screens/map_clicks.h"

#include "data/kaz_init.h"
#include "data/terrain_tables.h"
#include "data/unit_tables.h"
#include "data/world_grid.h"
#include "editor/editor_context.h"
#include "editor/editor_dialogs.h"
#include "editor/order_of_battle.h"
#include "editor/tool_palette.h"
#include "res/editor_dialogs.h"
#include "rules/hex_geometry.h"
#include "rules/unit_selection.h"
#include "screens/map_view.h"
#include "screens/unit_panels.h"
#include "shell/game_state.h"
#include "shell/unit_sprites.h"
#include "shell/program_state.h"

// Turns hex clicks of the editor into changes of the unit table. A left click goes to the
// palette's tool, or, while gPlacingActive is set, puts down the unit or commander held in
// gPlacingUnit. A shifted right click makes the hex's first unit current and opens the brigade
// dialog. EditorTurn decides where units are looked for: turn 0 uses the stacks in gWorld, later
// turns match arrival_turn in the table. After a change the record, the world hexes built from it
// and the CurrentUnit globals must agree again.
static int unit_ok(int u)
{
    return gUnitDataTable && u >= 0 && u < gNumUnits;
}

// Answers CurrentUnit, not -1, when the hex lies outside the world or holds no other unit, so a
// caller must still test the result with unit_ok.
int find_editor_unit(int column, int row, int layer)
{
    if (!gUnitDataTable || column < 0 || row < 0 || column >= WORLD_COLS || row >= WORLD_ROWS)
        return CurrentUnit;
    if (layer != 0) {
        for (int u = 0; u < gNumUnits; u++) {
            const UnitDataRecord &r = gUnitDataTable[u];
            if (r.arrx == column && r.arry == row && r.arrival_turn == layer)
                return u;
        }
        return CurrentUnit;
    }
    // Skipping the current unit lets repeated clicks on a stack change the selection: with units 4
    // and 7 on the hex and 4 current the answer is 7, and the next click gives 4 again.
    const WorldHexCell &cell = gWorld[column][row];
    for (int k = 0; k < cell.num_units && k < MAX_UNITS_PER_HEX; k++)
        if (unit_ok(cell.units[k]) && cell.units[k] != CurrentUnit)
            return cell.units[k];
    return CurrentUnit;
}

// Mode 1 selects the unit under the click, any other mode moves CurrentUnit there. 0 means that
// nothing was changed, and every test of the move stands before the first write to the record.
int editor_select_or_move_unit(int column, int row, int mode)
{
    if (mode == 1) {
        int u = find_editor_unit(column, row, EditorTurn);
        if (!unit_ok(u))
            return 0;
        CurrentUnit = u;
        CurrentPlayer = gUnitDataTable[u].side;
        CurrentUnitHex = gUnitDataTable[u].hexnum;
        show_unit_in_panel(u);
        return 1;
    }
    if (!unit_ok(CurrentUnit) || !is_valid_hex(column, row))
        return 0;
    UnitDataRecord &u = gUnitDataTable[CurrentUnit];
    if (u.arrx == column && u.arry == row)
        return 0;
    if (!editor_unit_fits_hex(&u, column, row))
        return 0;
    // The old hex must be kept before the record is overwritten, because its stack has to be
    // rebuilt too.
    int old_x = u.arrx, old_y = u.arry;
    u.arrx = column;
    u.arry = row;
    // The hex number packs both coordinates: column 12, row 7 gives 1207.
    u.hexnum = column * 100 + row;
    // Both stacks are rebuilt from the table, so the record must already carry its new place. For
    // later turns find_editor_unit reads the table alone, and the grid is left as it is.
    if (EditorTurn == 0) {
        rebuild_world_hex(old_x, old_y, gUnitDataTable, gMapLabels, gTileDesc);
        rebuild_world_hex(column, row, gUnitDataTable, gMapLabels, gTileDesc);
    }
    CurrentUnitHex = u.hexnum;
    show_unit_in_panel(CurrentUnit);
    return 1;
}

// The waiting unit or commander goes down on the clicked hex.
static void put_down_placing_unit(int column, int row)
{
    // Each refusal in this function returns with gPlacingActive still set, so the unit or
    // commander keeps waiting and another hex can be clicked.
    if (!is_valid_hex(column, row))
        return;
    int unit = -1;
    if (!AttachingLeader(&gPlacingUnit)) {
        if (!place_editor_unit_on_hex(column, row))
            return;
        // After a successful placing the new unit is taken from CurrentUnit, and the common steps
        // below work on that index.
        unit = CurrentUnit;
    } else {
        const WorldHexCell &cell = gWorld[column][row];
        // A commander needs a unit to ride with: on turn 0 the first of the stack, on later turns
        // the first table entry with this hex and arrival turn.
        if (EditorTurn < 1)
            unit = cell.num_units > 0 ? cell.units[0] : -1;
        else
            for (int u = 0; gUnitDataTable && u < gNumUnits && unit < 0; u++)
                if (gUnitDataTable[u].arrx == column && gUnitDataTable[u].arry == row &&
                    gUnitDataTable[u].arrival_turn == EditorTurn)
                    unit = u;
        if (!unit_ok(unit) || !commander_fits_unit(&gPlacingUnit, unit))
            return;
        // A commander rides with one unit: the one that carried him lets him go.
        for (int u = 0; u < gNumUnits; u++) {
            UnitDataRecord &o = gUnitDataTable[u];
            // The side is compared as well as the id, so a unit of the other side that carries the
            // same number keeps its leader.
            if (u != unit && o.side == gUnitDataTable[unit].side && o.attached_id == gPlacingUnit.org_id) {
                o.attached_id = NO_NOTHING;
                if (EditorTurn == 0 && is_valid_hex(o.arrx, o.arry))
                    rebuild_world_hex(o.arrx, o.arry, gUnitDataTable, gMapLabels, gTileDesc);
            }
        }
        gUnitDataTable[unit].attached_id = gPlacingUnit.org_id;
    }
    relink_tables();
    rebuild_world_hex(column, row, gUnitDataTable, gMapLabels, gTileDesc);
    build_unit_cycle_list(CurrentPlayer);
    compute_unit_size_references();
    gPlacingActive = 0;
    select_and_show_unit(-1, unit);
    if (hModeless) {
        ShowWindow(hModeless, SW_RESTORE);
        SetForegroundWindow(hModeless);
    }
}

// The flag holds back the tools only; a waiting unit goes down with or without it. The result is 0
// on every path.
int editor_map_left_click(int column, int row, int found, int flag)
{
    if (!gPlacingActive) {
        if (!flag && found)
            editor_tool_click(gClickX, gClickY, column, row, 0);
        return 0;
    }
    if (found)
        put_down_placing_unit(column, row);
    return 0;
}

int editor_map_right_click(int column, int row, int found, int flag)
{
    if (!flag) {
        if (found)
            editor_tool_click(gClickX, gClickY, column, row, 1);
        return 0;
    }
    // The bounds are tested here because gWorld is indexed directly below.
    if (!found || column < 0 || row < 0 || column >= WORLD_COLS || row >= WORLD_ROWS)
        return 0;
    const WorldHexCell &cell = gWorld[column][row];
    int unit = cell.num_units > 0 ? cell.units[0] : -1;
    // An empty hex, or one whose first unit is not visible, opens no dialog: the hex is noted in
    // gToolHex and gCreateUnit is set.
    if (!unit_ok(unit) || !unit_is_visible(unit)) {
        gToolHex = column * 100 + row;
        gCreateUnit = 1;
        return 0;
    }
    CurrentUnit = unit;
    gEditOrg = gUnitDataTable[unit].org_addr;
    gCreateUnit = 0;
    // A modeless dialog that is already open is not doubled, and gEditOrg must be a valid
    // organisation index before the brigade dialog is created.
    if (!hModeless && gEditOrg >= 0 && gEditOrg < gNumOrgs)
        CreateDialogParamA(GlobalInst ? GlobalInst : GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_BRIGADE),
                           TopLevelWindow, brigade_dlg_proc, 0);
    select_current_unit(EnemyUnit, unit, 0);
    refresh_unit_panel(0);
    refresh_unit_panel(1);
    request_map_redraw(1);
    return 0;
}
