// The game started again after a scenario was made and saved in the editor:
// the title's "Battle", the new battle picked in the battle selection, the
// slides and the description, then two turns against the computer, all by
// posted mouse messages to the game's own windows. A driver thread asks the
// game's thread, between its messages, for one step; the step reads the
// game's state and posts the next click, the way a player's clicks arrive.
//
// Prints one line per step ("phase <n>", "selection: ...", "selected",
// "moved", "turn ended", "computer turn over", any box); "shot <name>" asks
// the test for a screenshot (it answers with "<name>.done" in the working
// folder). Ends with "two turns played" and "finished", or "gave up <why>".
//
// Usage: scenario_walk_probe "<full battle name>" [seconds]
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <windows.h>

#include "TOLV/main_window.h"
#include "TOLV/program.h"
#include "ai/ai_rules_hooks.h"
#include "data/battle_info.h"
#include "data/scenario_info.h"
#include "data/unit_tables.h"
#include "data/world_grid.h"
#include "rules/hex_geometry.h"
#include "rules/hex_occupancy.h"
#include "rules/move_area.h"
#include "rules/order_bus.h"
#include "screens/battle_result.h"
#include "screens/battle_selection.h"
#include "screens/generic_window.h"
#include "screens/map_drawing.h"
#include "screens/map_hex_services.h"
#include "screens/map_view.h"
#include "screens/title_screen.h"
#include "screens/scenario_description.h"
#include "screens/screen_windows.h"
#include "screens/ui_windows.h"
#include "screens/unit_cycle.h"
#include "screens/unit_panels.h"
#include "shell/errors.h"
#include "shell/game_messages.h"
#include "shell/game_state.h"
#include "shell/mouse.h"
#include "shell/system_message_box.h"
#include "shell/tile_geometry.h"
#include "shell/ui_controls.h"
#include "game_driver.h"
#include "probe_window.h"

static const char *gBattleName = "";

static int game_box_answer(const char *text, const char *header, int type)
{
    if (std::strstr(text, "Are you sure you want to attack there?"))
        return IDNO;
    say_game_box(header, text);
    return type == 0 ? 1 : IDYES;
}

// An empty reachable hex nearer the enemy's side of the map; -1 when none.
static int advance_hex(int u)
{
    const UnitDataRecord &r = gUnitDataTable[u];
    int goal = r.side == 0 ? (gMapDesc.xsize - 3) * 100 + r.hexnum % 100 : 2 * 100 + r.hexnum % 100;
    int best = -1, best_d = hex_distance(r.hexnum, goal);
    int c0 = r.hexnum / 100, r0 = r.hexnum % 100;
    for (int c = c0 - 4; c <= c0 + 4; c++)
        for (int row = r0 - 4; row <= r0 + 4; row++) {
            if (!is_valid_hex(c, row) || gWorld[c][row].num_units || !hex_in_view(c * 100 + row))
                continue;
            int h = c * 100 + row;
            int dg = hex_distance(h, goal);
            if (dg >= best_d)
                continue;
            int moved = 0;
            if (!check_move_to_hex(u, h, 0, 0, 0, &moved, 0))
                continue;
            best = h;
            best_d = dg;
        }
    return best;
}

static bool done;
static int wait_ticks;
static int last_phase = -1;
static int human_side = 0;
static TurnWatch turns;
static int turns_ended;
static int my_turn_started = -1;
static UnitMoves moves;
static int shots_taken[4];
static const char *const kShots[] = {"walk_selection", "walk_description", "walk_battle", "walk_second_turn"};

static int shoot(int s)
{
    if (shots_taken[s])
        return 0;
    shots_taken[s] = 1;
    wait_for_shot(kShots[s]);
    return 1;
}

static void player_step()
{
    if (my_turn_started != CurrentTurn) {
        my_turn_started = CurrentTurn;
        start_unit_moves(moves);
        say("player turn %d of %s: %d units", CurrentTurn, gBattleInfo.full_filename, int(moves.to_move.size()));
        if (shoot(turns_ended == 0 ? 2 : 3))
            return;
    }
    if (unit_moves_step(moves, advance_hex, &wait_ticks))
        return;
    if (click_area(871)) {
        turns_ended++;
        say("turn ended %d", CurrentTurn);
        wait_ticks = 12;
    }
}

static void driver_step()
{
    watch_turns(turns, human_side);
    if (turns_ended >= 2 && turns.computer_seen >= 2) {
        say("two turns played: turn %d, moves %d, battle ended %d", CurrentTurn, moves.moves_done, gBattleEnded);
        say("finished");
        done = true;
        return;
    }
    if (!phase_settled(&wait_ticks, &last_phase))
        return;
    HWND screen = phase_window();
    switch (CurrentPhase) {
    case PHASE_TITLE:
        if (click_area(TITLE_BATTLE))
            say("title: battle");
        wait_ticks = 30;
        return;
    case PHASE_BATTLE_SELECTION: {
        int chosen = battle_selection_step(screen, gBattleName, human_side);
        if (chosen < 0) {
            say("gave up: \"%s\" is not in the battle selection", gBattleName);
            done = true;
            return;
        }
        if (chosen) {
            if (shoot(0))
                return;
            click_control(screen, gSelectControls, 22);
            say("selection: start %s", gBattleName);
        }
        wait_ticks = 15;
        return;
    }
    case PHASE_CLOSING:
        click_slide(screen, &wait_ticks);
        return;
    case PHASE_BRIEFING:
        if (shoot(1))
            return;
        click_description_start(screen, &wait_ticks);
        return;
    case PHASE_COMBAT_REPORT:
        if (hwndGeneric)
            post_click(hwndGeneric, 237, 149);
        wait_ticks = 15;
        return;
    case PHASE_BATTLE_RESULT:
        say("gave up: the battle ended at turn %d", CurrentTurn);
        done = true;
        return;
    case 928:
    case 929:
        if (CurrentPlayer != human_side)
            return;
        if (player_may_click(human_side))
            player_step();
        return;
    default:
        return;
    }
}

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: scenario_walk_probe \"<battle>\" [seconds]\n");
        return 2;
    }
    gBattleName = argv[1];
    int seconds = argc > 2 ? std::atoi(argv[2]) : 600;
    gMessageBoxHook = probe_box_answer;
    gGameBoxHook = game_box_answer;
    int code = run_driven_game("ScenarioWalkDriver", seconds, [] {
        if (!done)
            driver_step();
        return done;
    });
    say("ended %d", code);
    return done ? 0 : 6;
}
