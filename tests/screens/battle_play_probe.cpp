// The whole program from its title to a battle's result, played by posted
// mouse messages to the game's own windows. A driver thread asks the game's
// thread, between its messages, for one step: the step reads the game's state
// and posts the next click (a button's click area, a control, a hex of the
// map window), the way a player's clicks arrive; it never moves the pointer
// or calls the game's commands itself.
//
// Route: title "Battle" -> battle selection of "The Ashford Crossing", the
// western side, Start -> the slides -> the description's Start -> the battle:
// both zooms, a charge that both sides hold, a battery's shot at a hex of two
// enemy units answered "Both Units", a unit selected and moved, an attack on
// a seen enemy with its combat report, the end of the turn, the computer's
// turn, and so on to the battle result, where every unit must be on the map
// or gone from the tables (lost).
//
// Prints one line per step ("phase <n>", "selected", "moved", "attack",
// "report", "turn ended", "computer", "result", any box). "shot <name>" asks
// the test to take a screenshot; the driver waits until "<name>.done" exists
// in the working folder. Ends with "finished" (or "gave up <why>").
//
// Usage: battle_play_probe [seconds]
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <windows.h>

#include "TOLV/main_window.h"
#include "TOLV/program.h"
#include "ai/ai_rules_hooks.h"
#include "data/scenario_info.h"
#include "data/unit_tables.h"
#include "data/world_grid.h"
#include "rules/attack_record.h"
#include "rules/combat_rules.h"
#include "rules/formula_lookups.h"
#include "rules/hex_geometry.h"
#include "rules/hex_occupancy.h"
#include "rules/move_area.h"
#include "rules/order_bus.h"
#include "rules/retreat_rout.h"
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
#include "battle_screen_state.h"
#include "game_driver.h"
#include "probe_window.h"

static int game_box_answer(const char *text, const char *header, int type)
{
    // A gun's move to an empty hex asks whether to fire there: no.
    if (std::strstr(text, "Are you sure you want to attack there?"))
        return IDNO;
    // The battery's question about a hex of two units: "Both Units".
    if (std::strstr(text, "fish in a barrel")) {
        say("game box: both units asked");
        return 2347;
    }
    say_game_box(header, text);
    return type == 0 ? 1 : IDYES;
}

// ---- The battle's choices ------------------------------------------------

// The nearest seen enemy of a unit, and its distance.
static int nearest_enemy(int u, int *distance)
{
    int best = -1, bd = 1 << 30;
    for (int e = 0; e < gNumUnits; e++) {
        if (gUnitDataTable[e].side == gUnitDataTable[u].side || !on_map(e) || !unit_is_visible(e))
            continue;
        int d = hex_distance(gUnitDataTable[u].hexnum, gUnitDataTable[e].hexnum);
        if (d < bd) {
            bd = d;
            best = e;
        }
    }
    *distance = bd;
    return best;
}

// An empty hex that the unit can reach, as close as may be to the nearest
// enemy (or to the map's far side when none is seen); -1 when none.
static int advance_hex(int u)
{
    const UnitDataRecord &r = gUnitDataTable[u];
    int d;
    int e = nearest_enemy(u, &d);
    int goal = e >= 0 ? gUnitDataTable[e].hexnum : (r.side == 0 ? (gMapDesc.xsize - 3) * 100 + r.hexnum % 100
                                                                 : 2 * 100 + r.hexnum % 100);
    int best = -1, best_d = hex_distance(r.hexnum, goal);
    int c0 = r.hexnum / 100, r0 = r.hexnum % 100;
    for (int c = c0 - 6; c <= c0 + 6; c++)
        for (int row = r0 - 6; row <= r0 + 6; row++) {
            if (!is_valid_hex(c, row) || gWorld[c][row].num_units || !hex_in_view(c * 100 + row))
                continue;
            int h = c * 100 + row;
            int dg = hex_distance(h, goal);
            // Stop one hex short of the enemy: the attack is a click of its own.
            if (dg >= best_d || dg < 2)
                continue;
            int moved = 0;
            if (!check_move_to_hex(u, h, 0, 0, 0, &moved, 0))
                continue;
            best = h;
            best_d = dg;
        }
    return best;
}

// ---- The driver ----------------------------------------------------------

enum Step {
    S_TITLE, S_SELECT, S_SIDE, S_START, S_SLIDES, S_BRIEFING, S_BATTLE, S_DONE
};

static Step step = S_TITLE;
static int wait_ticks;          // ticks to let pass before the next action
static int last_phase = -1;
static int shots_taken[16];
enum Shot {
    SHOT_FULL, SHOT_HALF, SHOT_REPORT, SHOT_COMPUTER, SHOT_RESULT, SHOT_SELECT, SHOT_TITLE, SHOT_BRIEF, SHOT_STATS,
    SHOT_UNIT_DATA
};
static const char *const kShotNames[] = {"play_battle_full", "play_battle_half", "play_combat_report",
                                         "play_computer_turn", "play_battle_result", "play_selection",
                                         "play_title", "play_description", "play_battle_figures",
                                         "play_unit_data"};

// Battle state of the player's half-turn.
static int zoom_stage;          // 0 full shot, 1 zoom clicked, 2 half shot, 3 zoomed back, 4-5 unit data
static UnitMoves moves;
static int attacks_done, turns_ended, reports_seen;
static int attacked_this_turn;
static int reports_of_mine;
static int my_turn_started = -1;
static int human_side = 0;
static TurnWatch turns;

// Asks for a screenshot and holds the game's thread until it is taken, so
// that the screen shows this step (the computer's turn stands still too).
static int shoot(Shot s)
{
    if (shots_taken[s])
        return 0;
    shots_taken[s] = 1;
    if (s == SHOT_FULL || s == SHOT_HALF)
        print_battle_screen_state();
    wait_for_shot(kShotNames[s]);
    return 1;
}

static void start_player_turn()
{
    my_turn_started = CurrentTurn;
    start_unit_moves(moves);
    attacked_this_turn = 0;
    say("player turn %d: %d units", CurrentTurn, int(moves.to_move.size()));
}

// ---- The arranged fights of the first turn --------------------------------
//
// The sample armies bring no hand-to-hand weapon and never stack two units in
// reach of a battery, so the first turn arranges both: a steady enemy brigade
// beside a steady brigade of ours whose weapon is given range 0 for its
// charge (both hold, so the charge is held), and two enemy units put together
// two hexes from one of our batteries, whose aim is made sure for that shot.
// The clicks are the player's own.

static int fight_stage;          // 0 charge set-up .. 5 shot done
static int fight_unit = -1, fight_enemy = -1, fight_from = -1, fight_target = -1;
static int fight_saved_range = -1, fight_saved_acc[2];
static int fight_tries, fight_ticks;

constexpr int kWater = FEATURE_RIVER | FEATURE_STREAM;

static int free_neighbour(int hex, int unit)
{
    for (int dir = 0; dir < 6; dir++) {
        int nx, ny;
        int h = neighbour_xy(hex / 100, hex % 100, &nx, &ny, dir);
        if (h >= 0 && is_valid_hex(nx, ny) && gWorld[nx][ny].num_units == 0 && !(gWorld[nx][ny].features & kWater) &&
            CanStackUnitHere(nx, ny, &gUnitDataTable[unit], 0) && hex_in_view(h))
            return h;
    }
    return -1;
}

static void make_steady(int u)
{
    UnitDataRecord &r = gUnitDataTable[u];
    r.morale = r.organization = r.health = 100;
    r.men = 2000;
    r.orig_men = 2000;
    r.morale_history = 15;
    r.spotted = 1;
}

static void move_into(int u, int hex)
{
    lift_unit_off_map(u);
    put_unit_in_hex(u, hex);
}

static int find_enemy_of_class(int side, int lo, int hi, int skip)
{
    for (int e = 0; e < gNumUnits; e++)
        if (e != skip && gUnitDataTable[e].side != side && on_map(e) && unit_class_of(e) >= lo && unit_class_of(e) <= hi)
            return e;
    return -1;
}

// 1 while the arranged fights still act this step.
static int arranged_fights()
{
    if (fight_stage >= 6)
        return 0;
    if (fight_stage == 0) {
        // The charge: our first brigade and an enemy brigade beside it.
        fight_unit = -1;
        for (int u : moves.to_move)
            if (on_map(u) && unit_class_of(u) == 1 && gUnitDataTable[u].side == human_side) {
                fight_unit = u;
                break;
            }
        fight_enemy = fight_unit >= 0 ? find_enemy_of_class(human_side, 1, 1, -1) : -1;
        set_view_center(fight_unit >= 0 ? gUnitDataTable[fight_unit].hexnum : 0);
        request_map_redraw(1);
        int h = fight_enemy >= 0 ? free_neighbour(gUnitDataTable[fight_unit].hexnum, fight_enemy) : -1;
        if (h < 0) {
            say("charge arranged wrong (unit %d, enemy %d)", fight_unit, fight_enemy);
            fight_stage = 3;
            return 1;
        }
        move_into(fight_enemy, h);
        make_steady(fight_unit);
        make_steady(fight_enemy);
        UnitDataRecord &a = gUnitDataTable[fight_unit];
        a.formation = 1;
        a.supply = 8;
        fight_from = a.hexnum;
        fight_target = h;
        WeaponRecord &w = gWeaponTable[a.weapon_addr];
        fight_saved_range = w.range;
        w.range = 0;
        say("charge arranged: %d at %d on %d at %d", fight_unit, fight_from, fight_enemy, fight_target);
        fight_stage = 1;
        fight_tries = 0;
        request_map_redraw(1);
        wait_ticks = 9;
        return 1;
    }
    if (fight_stage == 1) {
        if (CurrentUnit != fight_unit) {
            click_hex(fight_from, 1);
            wait_ticks = 9;
            return 1;
        }
        if (!charge_flag) {
            if (fight_tries++ > 4) {
                say("charge toggle wrong");
                fight_stage = 2;
                return 1;
            }
            click_area(human_side ? 862 : 861);
            wait_ticks = 9;
            return 1;
        }
        say("charge toggled");
        click_hex(fight_target, 0);
        attacked_this_turn = 1;
        attacks_done++;
        fight_stage = 2;
        fight_ticks = 0;
        wait_ticks = 30;
        return 1;
    }
    if (fight_stage == 2) {
        gWeaponTable[gUnitDataTable[fight_unit].weapon_addr].range = fight_saved_range;
        const UnitDataRecord &a = gUnitDataTable[fight_unit];
        int held = gUnitDataTable[fight_enemy].hexnum == fight_target;
        int placed = a.hexnum == fight_from && gWorld[fight_from / 100][fight_from % 100].num_units > 0;
        say("charge %s: attacker at %d (from %d), defender at %d %s", held ? "held" : "not held", a.hexnum, fight_from,
            gUnitDataTable[fight_enemy].hexnum, !held || placed ? "ok" : "wrong");
        fight_stage = 3;
        return 1;
    }
    if (fight_stage == 3) {
        // The shot: one of our batteries and two enemy units two hexes off.
        fight_unit = -1;
        for (int u = 0; u < gNumUnits; u++)
            if (gUnitDataTable[u].side == human_side && on_map(u) && weapon_range_of(u) >= 2 &&
                gUnitDataTable[u].move_points > 0) {
                fight_unit = u;
                break;
            }
        int e1 = find_enemy_of_class(human_side, 1, 1, fight_enemy);
        int e2 = find_enemy_of_class(human_side, 7, 10, -1);
        int target = -1;
        if (fight_unit >= 0 && e1 >= 0 && e2 >= 0) {
            int g = gUnitDataTable[fight_unit].hexnum;
            set_view_center(g);
            int c0 = g / 100, r0 = g % 100;
            for (int c = c0 - 2; c <= c0 + 2 && target < 0; c++)
                for (int r = r0 - 2; r <= r0 + 2 && target < 0; r++)
                    if (is_valid_hex(c, r) && hex_distance(g, c * 100 + r) == 2 && gWorld[c][r].num_units == 0 &&
                        !(gWorld[c][r].features & kWater) && hex_in_view(c * 100 + r))
                        target = c * 100 + r;
        }
        if (target < 0) {
            say("shot arranged wrong (battery %d, enemies %d %d)", fight_unit, e1, e2);
            fight_stage = 6;
            return 1;
        }
        move_into(e1, target);
        move_into(e2, target);
        if (gWorld[target / 100][target % 100].num_units != 2) {
            say("shot arranged wrong (%d units in %d)", gWorld[target / 100][target % 100].num_units, target);
            fight_stage = 6;
            return 1;
        }
        gUnitDataTable[e1].spotted = gUnitDataTable[e2].spotted = 1;
        UnitDataRecord &g = gUnitDataTable[fight_unit];
        g.formation = 1;
        g.supply = 8;
        WeaponRecord &w = gWeaponTable[g.weapon_addr];
        fight_saved_acc[0] = w.accuracy_los;
        fight_saved_acc[1] = w.accuracy_no_los;
        w.accuracy_los = w.accuracy_no_los = 100;
        fight_from = g.hexnum;
        fight_target = target;
        g_fire_at_both = 0;
        say("shot arranged: %d at %d on %d and %d at %d", fight_unit, fight_from, e1, e2, target);
        request_map_redraw(1);
        fight_stage = 4;
        wait_ticks = 9;
        return 1;
    }
    if (fight_stage == 4) {
        if (CurrentUnit != fight_unit) {
            click_hex(fight_from, 1);
            wait_ticks = 9;
            return 1;
        }
        click_hex(fight_target, 0);
        fight_stage = 5;
        wait_ticks = 30;
        return 1;
    }
    if (fight_stage == 5) {
        WeaponRecord &w = gWeaponTable[gUnitDataTable[fight_unit].weapon_addr];
        w.accuracy_los = fight_saved_acc[0];
        w.accuracy_no_los = fight_saved_acc[1];
        say("shot at two units: both %d, defenders %d %s", g_fire_at_both, gAttack.num_defenders,
            g_fire_at_both == 1 && gAttack.num_defenders == 2 ? "ok" : "wrong");
        fight_stage = 6;
        return 1;
    }
    return 0;
}

// At the end: every unit in the tables stands in its hex, or has still to
// arrive; a lost unit is gone from the tables.
static void check_units_placed()
{
    int wrong = 0;
    for (int u = 0; u < gNumUnits; u++) {
        const UnitDataRecord &r = gUnitDataTable[u];
        if (r.arrival_turn != 0)
            continue;
        int in = 0;
        if (r.hexnum >= 0 && r.hexnum / 100 < WORLD_COLS && r.hexnum % 100 < WORLD_ROWS) {
            const WorldHexCell &c = gWorld[r.hexnum / 100][r.hexnum % 100];
            for (int k = 0; k < c.num_units && k < MAX_UNITS_PER_HEX; k++)
                in = in || c.units[k] == u;
        }
        if (!in) {
            say("unit %d off the map at %d (state %d)", u, r.hexnum, r.state);
            wrong++;
        }
    }
    say("units on the map: %d of %d %s", gNumUnits - wrong, gNumUnits, wrong ? "wrong" : "ok");
}

static int grayout_lifted;

// One action of the player's half-turn.
static void player_step()
{
    if (my_turn_started != CurrentTurn)
        start_player_turn();
    if (zoom_stage == 0) {
        if (!GameOptions.after_combat_report) {
            // Options menu "After Combat Report": the report after each combat.
            PostMessageA(TopLevelWindow, WM_COMMAND, 40098, 0);
            say("menu: after combat report");
            wait_ticks = 6;
            return;
        }
        if (GameOptions.range_grayout && !grayout_lifted) {
            // Options menu "Range Grayout" off for the two shots, so that the
            // map's marks show plain whichever unit the phase opened on.
            PostMessageA(TopLevelWindow, WM_COMMAND, 40054, 0);
            say("menu: range grayout off");
            grayout_lifted = 1;
            wait_ticks = 6;
            return;
        }
        if (shoot(SHOT_FULL))
            return;
        click_area(895);
        say("zoom clicked");
        zoom_stage = 1;
        wait_ticks = 18;
        return;
    }
    if (zoom_stage == 1) {
        say("half zoom %d", gHalfZoom);
        shoot(SHOT_HALF);
        zoom_stage = 2;
        return;
    }
    if (zoom_stage == 2) {
        if (grayout_lifted == 1 && !GameOptions.range_grayout) {
            PostMessageA(TopLevelWindow, WM_COMMAND, 40054, 0);
            say("menu: range grayout on");
            grayout_lifted = 2;
        }
        click_area(895);
        zoom_stage = 3;
        wait_ticks = 18;
        return;
    }
    if (zoom_stage == 3) {
        // The information box's alternate data, through its click area.
        if (click_area(848))
            say("info box clicked");
        zoom_stage = 4;
        wait_ticks = 9;
        return;
    }
    if (zoom_stage == 4) {
        shoot(SHOT_UNIT_DATA);
        click_area(848);
        zoom_stage = 5;
        wait_ticks = 9;
        return;
    }
    if (arranged_fights())
        return;
    // An attack of a unit that stands next to a seen enemy.
    if (!attacked_this_turn) {
        for (int u : moves.to_move) {
            int d;
            int e = on_map(u) ? nearest_enemy(u, &d) : -1;
            if (e < 0 || d != 1 || gUnitDataTable[u].move_points <= 0)
                continue;
            if (CurrentUnit != u) {
                set_view_center(gUnitDataTable[u].hexnum);
                click_hex(gUnitDataTable[u].hexnum, 1);
                wait_ticks = 9;
                return;
            }
            if (!click_hex(gUnitDataTable[e].hexnum, 0)) {
                set_view_center(gUnitDataTable[e].hexnum);
                return;
            }
            say("attack %d on %d at %d", u, e, gUnitDataTable[e].hexnum);
            attacked_this_turn = 1;
            attacks_done++;
            wait_ticks = 30;
            return;
        }
    }
    if (unit_moves_step(moves, advance_hex, &wait_ticks))
        return;
    // Everything moved: the end of the half-turn.
    if (click_area(871)) {
        turns_ended++;
        say("turn ended %d", CurrentTurn);
        wait_ticks = 12;
    }
}


static void driver_step()
{
    if (watch_turns(turns, human_side) == 2)
        shoot(SHOT_COMPUTER);
    if (!phase_settled(&wait_ticks, &last_phase))
        return;
    HWND screen = phase_window();
    switch (CurrentPhase) {
    case PHASE_TITLE:
        if (shoot(SHOT_TITLE))
            return;
        if (click_area(TITLE_BATTLE))
            say("title: battle");
        wait_ticks = 30;
        return;
    case PHASE_BATTLE_SELECTION: {
        int chosen = battle_selection_step(screen, "The Ashford Crossing", human_side);
        if (chosen < 0) {
            say("gave up: no sample battle in the list");
            step = S_DONE;
            return;
        }
        if (chosen) {
            if (shoot(SHOT_SELECT))
                return;
            click_control(screen, gSelectControls, 22);
            say("selection: start");
        }
        wait_ticks = 15;
        return;
    }
    case PHASE_CLOSING:
        click_slide(screen, &wait_ticks);
        return;
    case PHASE_BRIEFING:
        if (shoot(SHOT_BRIEF))
            return;
        click_description_start(screen, &wait_ticks);
        return;
    case PHASE_COMBAT_REPORT:
        if (CurrentPlayer == human_side && attacked_this_turn) {
            if (shoot(SHOT_REPORT))
                return;
            if (reports_of_mine++ == 0)
                say("report of the attack seen");
        }
        if (!reports_seen++)
            say("report seen");
        if (hwndGeneric)
            post_click(hwndGeneric, 237, 149);
        wait_ticks = 15;
        return;
    case PHASE_REST_CHOICE:
        // The rest choice for the units that did not move: its OK button.
        if (hwndGeneric)
            post_click(hwndGeneric, 237, 149);
        say("rest choice closed");
        wait_ticks = 15;
        return;
    case PHASE_BATTLE_RESULT:
        if (shoot(SHOT_RESULT))
            return;
        if (!gResultStatisticsShown) {
            // The first click shows the battle's figures.
            post_click(screen ? screen : TopLevelWindow, 320, 240);
            say("result: figures");
            wait_ticks = 15;
            return;
        }
        if (shoot(SHOT_STATS))
            return;
        check_units_placed();
        say("result: moves %d, attacks %d, reports %d, turns ended %d, computer turns %d", moves.moves_done,
            attacks_done, reports_seen, turns_ended, turns.computer_seen);
        say("finished");
        step = S_DONE;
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
    int seconds = argc > 1 ? std::atoi(argv[1]) : 600;
    gMessageBoxHook = probe_box_answer;
    gGameBoxHook = game_box_answer;
    int code = run_driven_game("BattlePlayDriver", seconds, [] {
        if (step != S_DONE)
            driver_step();
        return step == S_DONE;
    });
    say("ended %d", code);
    return step == S_DONE ? 0 : 6;
}
