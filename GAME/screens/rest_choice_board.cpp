// The board model's rest choice: how much supply a resting or digging unit,
// or every unit of the side to move that did not move, draws from the
// side's supply pool; the window of phase 990 and the resupply itself.
#include "screens/modal_loop.h"
#include "screens/rest_choice_board.h"

#include <cstdio>
#include <windowsx.h>

#include "board/board_tables.h"
#include "board/combat_helpers.h"
#include "board/unit_placement.h"
#include "screens/battle_pictures.h"
#include "screens/button_bars.h"
#include "screens/map_drawing.h"
#include "screens/map_modes.h"
#include "screens/map_view.h"
#include "screens/screen_controls.h"
#include "screens/screen_windows.h"
#include "screens/turn_display.h"
#include "shell/blits.h"
#include "shell/fonts.h"
#include "shell/game_state.h"
#include "shell/mouse.h"
#include "shell/phases.h"
#include "shell/sound.h"
#include "shell/surfaces.h"
#include "shell/trace_log.h"
#include "shell/window_helpers.h"

static const int kComputeOrder[5] = {1040, 1044, 1043, 1042, 1041};

static int side_to_move()
{
    return CurrentPlayer == 1 ? 1 : 0;
}

int board_supply_pool()
{
    return gSupplyPointsBoard[side_to_move()];
}

// Whether the unit takes part in a resupply of one unit (unit) or of all
// units (-1).
static int takes_part(int n, int all)
{
    const BoardUnitRecord &u = s_unit_data[n];
    if (u.move_allowance < 0 || (u.status & (US_FLEEING | US_RALLYING)) || u.arrival_turn != -1 ||
        u.arrival_area != -1)
        return 0;
    if (all && (u.player != CurrentPlayer || u.move_left != u.move_allowance))
        return 0;
    return u.supply < u.full_supply + 2;
}

static int points_for(int code, int full, int supply)
{
    int p = 0;
    switch (code) {
    case 1040: p = full + 2 - supply; break;
    case 1041: p = full - supply; break;
    case 1042: p = full / 2 - supply; break;
    case 1043: p = full / 4 - supply; break;
    default: p = 0; break;
    }
    return p < 0 ? 0 : p;
}

static int new_supply(int code, int full, int supply)
{
    switch (code) {
    case 1040: return full + 2;
    case 1041: return full;
    case 1042: return supply > full / 2 ? supply : full / 2;
    case 1043: return supply > full / 4 ? supply : full / 4;
    default: return supply;
    }
}

// The cost of a code and, with apply set, the new supply of the units.
static int resupply(int unit, int code, int apply)
{
    int first = unit >= 0 ? unit : 0, last = unit >= 0 ? unit : NumOfUnitsOnBoard - 1;
    if (unit >= NumOfUnitsOnBoard)
        return 0;
    double cost = 0;
    for (int n = first; n <= last; n++) {
        if (!takes_part(n, unit < 0))
            continue;
        BoardUnitRecord &u = s_unit_data[n];
        const BoardWeaponRecord *w = board_unit_weapon(n);
        // A weapon without a full supply has nothing to fill up.
        const int full = w ? w->full_supply : 0;
        if (full <= 0) {
            trace_log(LOG_TRACE, "resupply: unit %d has a weapon with no full supply", n);
            continue;
        }
        cost += double(w->supply_cost) * get_effective_men_board(n) * points_for(code, full, u.supply) / full;
        if (apply && code != 1044)
            u.supply = new_supply(code, full, u.supply);
    }
    return int(cost);
}

int board_resupply_cost(int unit, int code)
{
    return resupply(unit, code, 0);
}

int apply_board_resupply(int unit, int code)
{
    int cost = code == 1044 ? 0 : resupply(unit, code, 1);
    gSupplyPointsBoard[side_to_move()] -= cost;
    return cost;
}

void compute_rest_choice_rows_board(int unit, RestChoiceRows *rows)
{
    const int pool = board_supply_pool();
    rows->chosen = -1;
    rows->top = -1;
    for (int code : kComputeOrder) {
        int k = code - 1040;
        int c = board_resupply_cost(unit, code);
        rows->cost[k] = c;
        rows->enabled[k] = c != 0 && c <= pool;
        if (rows->enabled[k])
            rows->chosen = code;
    }
    if (rows->chosen < 0)
        rows->chosen = 1044;
    // The top row is the highest enabled row on the screen, so that every
    // enabled row can be picked.
    for (int code = 1043; code >= 1040; code--)
        if (rows->enabled[code - 1040])
            rows->top = code;
    if (rows->top < 0)
        rows->top = 1044;
}

static void opened(int unit, int kind)
{
    trace_log(LOG_TRACE, "board rest choice unit %d kind %d", unit, kind);
}

// The board model has no reasons; Done applies the choice.
static const RestChoiceModel kBoardRest = {compute_rest_choice_rows_board, board_supply_pool, nullptr,
                                           apply_board_resupply, opened, true};

int run_rest_choice_window_board(int unit, int kind, int choice)
{
    if (choice >= 1040 && choice <= 1044) {
        apply_board_resupply(unit, choice);
        return choice;
    }
    return run_rest_choice(&kBoardRest, unit, kind);
}
