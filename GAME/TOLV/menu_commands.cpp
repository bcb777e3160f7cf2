// main_menu_command: every menu command and accelerator of the top-level
// window.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "TOLV/main_window.h"
#include "TOLV/program.h"
#include "ai/ai_rules_hooks.h"
#include "board/board_tables.h"
#include "board/board_turn.h"
#include "data/battle_info.h"
#include "data/campaign_files.h"
#include "board/moveable_units.h"
#include "data/board_file_dialog.h"
#include "data/data_paths.h"
#include "data/save_sets.h"
#include "data/save_state_block.h"
#include "data/terrain_tables.h"
#include "data/text_tables.h"
#include "data/unit_tables.h"
#include "data/world_grid.h"
#include "editor/editor_context.h"
#include "editor/editor_dialogs.h"
#include "editor/scenario_files.h"
#include "editor/editor_forms.h"
#include "editor/order_of_battle.h"
#include "editor/placing_state.h"
#include "editor/terrain_tools.h"
#include "modem/modem_game.h"
#include "modem/modem_packet.h"
#include "modem/modem_port.h"
#include "modem/modem_session.h"
#include "res/editor_dialogs.h"
#include "res/resource.h"
#include "rules/commanders.h"
#include "rules/end_of_phase.h"
#include "rules/line_of_sight.h"
#include "rules/order_bus.h"
#include "screens/map_hex_services.h"
#include "screens/button_bars.h"
#include "screens/map_view.h"
#include "screens/battle_selection.h"
#include "screens/generic_window.h"
#include "screens/load_save_window.h"
#include "screens/map_drawing.h"
#include "screens/overview_windows.h"
#include "screens/screen_services.h"
#include "screens/unit_cycle.h"
#include "screens/screen_windows.h"
#include "screens/ui_windows.h"
#include "screens/unit_panels.h"
#include "shell/config.h"
#include "shell/game_messages.h"
#include "shell/game_state.h"
#include "shell/game_type.h"
#include "shell/hex_terrain_graphics.h"
#include "shell/menu_state.h"
#include "shell/message_texts.h"
#include "shell/nowait_message.h"
#include "shell/option_dialogs.h"
#include "shell/option_switches.h"
#include "shell/phases.h"
#include "shell/sound.h"
#include "shell/system_message_box.h"
#include "shell/trace_log.h"
#include "shell/unit_sprites.h"

// Turns the ids of menu items and accelerators into changes of the game's state. main_menu_command
// first drops ids outside the menu's range and commands given on a full-screen page, then a case
// does the work itself or through one of the helpers above it. Many play commands ask may_act
// first, many editor commands ask for HexWorldMode, and changes to the shared rules are refused
// while a modem game runs. A second switch at the end refreshes the button bars after commands
// that affect them. Some commands send another command to the same window, so that its case is
// reused as it stands.
static int may_act()
{
    return may_player_act(1);
}

// The messages are posted, not sent, so the panels refresh when the main loop reaches them and not
// in the middle of a command. Windows that do not exist are passed over.
static void refresh_bars()
{
    HWND bars[3] = {hwndButtonBar1, hwndButtonBar2, hwndTurnDisplay};
    for (HWND w : bars)
        if (w)
            PostMessageA(w, UM_REFRESH_PANEL, 0, 0);
}

// A report or the command tent entered from the menu: the next battle
// phase shows the menu bar again.
static void leave_for_report()
{
    // Has to come before set_menu_bar, which sets MenuBarShown to 0; in the other order the
    // request to show the bar again would be lost.
    RestoreMenuBar = MenuBarShown;
    set_menu_bar(0, -1);
}

// Anything but a yes counts as a refusal, including a box closed in some other way. text_entry
// picks the question; the caption is the same for all callers.
static int ask_abort(int text_entry)
{
    return game_message(99, 0, 4, message_text(377), "%s", message_text(text_entry)) == IDYES;
}

// Stands in for a click on the first button bar. The button's number travels in gPendingBar1Click,
// as the click's own position is just (0, 0). SendMessageA returns after the bar has handled the
// press, so the number is still there when the bar reads it.
static void press_bar1(int button)
{
    gPendingBar1Click = button;
    if (hwndButtonBar1)
        SendMessageA(hwndButtonBar1, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    // A refused press leaves nothing for the next real click.
    gPendingBar1Click = -1;
}

// Guards the hex-world unit table: the index must lie in 0 to gNumUnits - 1 and the table must
// exist. Board units have their own table and are checked against NumOfUnitsOnBoard instead.
static int unit_ok(int unit)
{
    return unit >= 0 && unit < gNumUnits && gUnitDataTable;
}

// Serves both Save and Save As: always_ask forces the file window, while plain Save reuses
// gSaveGameName once a save has set it.
static void save_game(int always_ask, const char *trace)
{
    char picture[MAX_PATH] = "";
    // With 0 as its third argument GetTempFileNameA picks a free name and creates the file at
    // once. That is why the file is deleted at the end even when saving was not allowed or was
    // cancelled. On failure the name is emptied, which also skips the deletion.
    if (!GetTempFileNameA(SaveGamePath, "tmp", 0, picture))
        picture[0] = 0;
    else
        save_overview_picture(picture);
    if (may_save_game()) {
        trace_log(LOG_TRACE, "%s", trace);
        if (always_ask || gSaveGameName[0] == 0) {
            char name[MAX_PATH] = "";
            // A return of 1 means a name was confirmed; any other result leaves both the files and
            // gSaveGameName as they were.
            if (run_load_save_window(TopLevelWindow, name, LOAD_SAVE_SAVE, gLoadSaveCursorShape, 1,
                                     picture) == 1) {
                // A failed save has said so; its name is not taken for Save.
                if (save_game_set(name) == 0)
                    snprintf(gSaveGameName, sizeof gSaveGameName, "%s", name);
                else
                    trace_log(LOG_TRACE, "save failed: %s", name);
            }
        } else if (save_game_set(gSaveGameName) != 0) {
            trace_log(LOG_TRACE, "save failed: %s", gSaveGameName);
        }
    }
    if (picture[0])
        DeleteFileA(picture);
    refresh_bars();
}

// The options that change the rules are the same on both machines of a
// modem game: they cannot be changed once it runs.
static int option_locked_by_modem_game()
{
    // Returns 0 without a word outside a modem game; otherwise it shows the notice and returns 1,
    // so callers put it last in their conditions.
    if (!modem_game)
        return 0;
    game_message(102, 0, 0, "NOTICE", "%s",
                 "The game options cannot be changed during a modem game.");
    return 1;
}

// A saved game loaded here would change this machine's game only: the peer
// takes a game file only when a modem game starts, not during a battle.
static int load_refused_by_modem_game()
{
    if (!modem_game)
        return 0;
    game_message(102, 0, 0, "NOTICE", "%s", "A saved game cannot be loaded during a modem game.");
    return 1;
}

static void set_time_limit(int minutes)
{
    if (option_locked_by_modem_game())
        return;
    // The limit goes into TurnTimeLimit and not into GameOptions, and save_flags_cfg is not called
    // here.
    TurnTimeLimit = minutes;
    // The four items act as one group: a limit of 10 ticks IDM_TIME_10 and clears the other three.
    check_menu_item(IDM_TIME_NONE, minutes == 0);
    check_menu_item(IDM_TIME_5, minutes == 5);
    check_menu_item(IDM_TIME_10, minutes == 10);
    check_menu_item(IDM_TIME_15, minutes == 15);
}

static void toggle_log_switch(int *flag, const char *format)
{
    *flag = *flag ? 0 : 1;
    // The flag is flipped before this, so the box shows the new value; format must hold exactly
    // one %d for it.
    system_message_box(format, *flag);
}

// The undo command: the same checks as the turn display's undo button.
static void undo_command()
{
    // In a modem game the side that is not on turn gets the refusal sound and nothing is undone.
    if (modem_game && LocalSide != CurrentPlayer) {
        play_sound(1051, 1);
        return;
    }
    if (!may_act())
        return;
    if (undo_available != 1) {
        play_sound(1051, 1);
        return;
    }
    // gForceCentre is raised just for the length of the call and put back to 0 at once, so later
    // selections are not affected by it.
    gForceCentre = 1;
    undo_last_order();
    gForceCentre = 0;
    update_turn_display();
}

static void reassign_commanders()
{
    // The hex-world tables: on the board model they may hold an earlier
    // battle, and CurrentUnit names a board unit.
    if (!HexWorldMode || !unit_ok(CurrentUnit) || is_ai_turn())
        return;
    const UnitDataRecord &u = gUnitDataTable[CurrentUnit];
    // A unit whose type cannot be looked up keeps -1 here, which no move_points of zero or more
    // can equal, so it is refused below.
    int full = -1;
    if (gUnitTypeTable && u.unittype_addr >= 0)
        full = gUnitTypeTable[u.unittype_addr].move_allowance;
    // The attached commander is an organisation; its leader is named.
    const int org = u.attached_addr;
    // Follows the unit to its attached organisation and from there to the leader. A missing table
    // or an index out of range gives -1, which the next test refuses.
    const int leader = (gOrgTable && org >= 0 && org < gNumOrgs) ? gOrgTable[org].leader_addr : -1;
    // The unit must still have its whole allowance: with 4 points left out of 6 the command ends
    // in the refusal message.
    if (u.attached_id == NO_NOTHING || leader < 0 || leader >= gNumLeaders || !gLeaderTable ||
        u.move_points != full) {
        game_message(102, 3, 0, "", "%s", message_text(489));
        return;
    }
    const LeaderRecord &l = gLeaderTable[leader];
    const char *rank = (gRankTable && l.rank_addr >= 0) ? gRankTable[l.rank_addr].name : "";
    char text[512];
    // Message 490 is itself the format, so its text must take two strings, first the rank and then
    // the name. An unknown rank is passed as an empty string.
    snprintf(text, sizeof text, message_text(490), rank, l.name);
    game_message(102, 3, 0, "", "%s", text);
    gPlacingActive = 1;
    prepare_org_unit_for_placing(&gOrgTable[org], org);
    request_map_redraw(1);
}

// One command both starts and ends its display. The first use switches it on and greys out the two
// other kinds; the next use switches it off and enables them again, so two kinds are not on at
// once through the menu.
static void los_command(int id)
{
    if (!HexWorldMode || !may_act())
        return;
    trace_log(LOG_TRACE, "PM toggle los");
    int others[2];
    int n = 0;
    // Collects the two ids that were not chosen: for IDM_LOS_PATH, others becomes IDM_LOS_ANY and
    // IDM_LOS_CLEAR. As id is one of the three, both places are filled.
    for (int other : {IDM_LOS_ANY, IDM_LOS_PATH, IDM_LOS_CLEAR})
        if (other != id)
            others[n++] = other;
    if (!gLosDisplay) {
        gLosDisplay = 1;
        // This kind has no flag of its own; it marks the hexes for the current unit at once, while
        // the other two set a flag.
        if (id == IDM_LOS_ANY)
            mark_visible_hexes(CurrentUnit);
        if (id == IDM_LOS_PATH)
            gLosPathDisplay = 1;
        if (id == IDM_LOS_CLEAR)
            gLosClearDisplay = 1;
        enable_menu_item(others[0], 0);
        enable_menu_item(others[1], 0);
        check_menu_item(id, 1);
    } else {
        gLosDisplay = 0;
        if (id == IDM_LOS_PATH)
            gLosPathDisplay = 0;
        if (id == IDM_LOS_CLEAR)
            gLosClearDisplay = 0;
        enable_menu_item(others[0], 1);
        enable_menu_item(others[1], 1);
        check_menu_item(id, 0);
    }
    request_map_redraw(1);
}

// Toggles between play and the editor, on the hex-world model alone. Entering opens the terrain
// tools and overrides several options; leaving closes the tools, reloads the settings and brings
// the view, the unit sizes and the unit cycle up to date.
static void editor_mode()
{
    if (!HexWorldMode)
        return;
    if (!gEditMode) {
        if (EditorMenu)
            SetMenu(TopLevelWindow, EditorMenu);
        gEditMode = 1;
        hwndTerrainTool = CreateDialogParamA(GlobalInst, MAKEINTRESOURCEA(IDD_TERRAIN_TOOLS), TopLevelWindow,
                                             terrain_tool_dlg_proc, 0);
        load_hex_sprite_pages(0);
        update_turn_display();
        // The copy must be taken before the lines below override the options, or it would hold the
        // editor's values.
        gOptionsOutsideEditor = GameOptions;
        GameOptions.time_limit = 0;
        TurnTimeLimit = 0;
        GameOptions.FOW = 0;
        GameOptions.LOS = 0;
        GameOptions.music = 0;
        GameOptions.LOF = 1;
        // SendMessageA runs the two commands to their end before the redraw is requested, through
        // the same cases a menu click takes.
        SendMessageA(TopLevelWindow, WM_COMMAND, IDM_RPT_VICTORY_POINTS, 0);
        SendMessageA(TopLevelWindow, WM_COMMAND, IDM_RPT_LABELS, 0);
        request_map_redraw(1);
    } else {
        // Cleared before set_menu_bar is called, since that picks the editor's or the game's menu
        // by this flag.
        gEditMode = 0;
        if (GameMenu)
            SetMenu(TopLevelWindow, GameMenu);
        set_menu_bar(0, -1);
        load_flags_cfg();
        // The dialog may already be gone, so the handle is tested before it is destroyed; either
        // way it is cleared afterwards.
        if (hwndTerrainTool && IsWindow(hwndTerrainTool))
            DestroyWindow(hwndTerrainTool);
        hwndTerrainTool = nullptr;
        // The editor kept every terrain page loaded; play needs only the
        // tiles on the map.
        free_hex_pages();
        free_tiles_not_in_use();
        clamp_view_origin();
        compute_unit_size_references();
        update_command_radius();
        build_unit_cycle_list(CurrentPlayer);
        update_turn_display();
        request_map_redraw(1);
    }
}

// The hex-world model has its own routine. The rest serves the board model: it puts the current
// unit to sleep, on the peer's machine as well, and moves on to the next one.
static void skip_unit()
{
    if (HexWorldMode) {
        skip_current_unit();
        return;
    }
    if (!may_act() || CurrentUnit < 0 || CurrentUnit >= NumOfUnitsOnBoard)
        return;
    // A negative result means there is no moveable unit for this player, so nothing is put to
    // sleep.
    if (next_moveable_unit(CurrentPlayer, 0) < 0)
        return;
    if (s_unit_data[CurrentUnit].status & US_ASLEEP)
        return;   // asleep already: the peer has had its packet
    if (!is_this_unit_selectable(CurrentPlayer, CurrentUnit))
        return;
    trace_log(LOG_TRACE, "PM put unit to sleep %d", CurrentUnit);
    trace_log(LOG_TRACE, "Put unit to sleep (%d)", CurrentUnit);
    // The packet goes out before the local change. A nonzero result means it failed, and returning
    // here keeps the unit awake on this machine too.
    if (send_action_to_peer(PUT_UNIT_TO_SLEEP_PACKET, "In put unit to sleep"))
        return;
    set_unit_status_bits(8192, CurrentUnit);
    select_next_unit(CurrentPlayer, CurrentUnit, 1, 0);
}

// Tells which phases fill the screen with a page of their own: 981 and 988, both reached from this
// menu, count as such, while 928 does not.
static int full_screen_phase(int phase)
{
    return phase == 945 || (phase >= 5 && phase <= 8) || (phase >= 978 && phase <= 996);
}

int main_menu_command(HWND window, UINT, WPARAM wparam, LPARAM)
{
    // For an accelerator the high word of wparam is 1, so the id has to be taken from the low
    // word.
    int id = LOWORD(wparam);
    // Leaving the editor stays possible on a full-screen page: the palette
    // ends the editor when the game leaves the map.
    bool leaving_editor = id == IDM_EDITOR_MODE && gEditMode;
    if ((full_screen_phase(CurrentPhase) && !leaving_editor) || id < 40001 || id > 40178)
        return 0;
    switch (id) {
    case IDM_EXIT:
        if (may_act() && ask_abort(214)) {
            trace_log(LOG_TRACE, "PM exit game");
            gSlideShow = 0;
            gSlideIndex = 0;
            change_phase(996);
        }
        break;
    case IDM_SAVE_GAME:
        if (may_act()) {
            save_game(0, "PM save game");
            // The phase changes after the save window closes, whether a game was saved or the
            // player cancelled.
            if (gSaveContinuesToResult)
                change_phase(983);
        }
        break;
    case IDM_SAVE_AS:
        if (may_act())
            save_game(1, "PM save game as");
        break;
    case IDM_LOAD_GAME:
        // The modem test comes last because it shows a notice; the notice appears just when
        // loading would otherwise have been allowed.
        if (may_act() && may_load_game() && !load_refused_by_modem_game()) {
            char name[MAX_PATH] = "";
            if (run_load_save_window(TopLevelWindow, name, LOAD_SAVE_LOAD, gLoadSaveCursorShape, 1,
                                     nullptr) == 1) {
                trace_log(LOG_TRACE, "PM load game");
                // The loaded game's half-turn gets a clock of its own.
                stop_turn_clock();
                load_game_set(name);
            }
            // The bars are refreshed after a cancelled load as well as after a real one.
            refresh_bars();
        }
        break;
    case IDM_NEW_GAME:
        if (may_act() && may_end_game_early() && ask_abort(214)) {
            // The peer is told first, while the port can still send; after end_modem_game the
            // packet could no longer be relied on to get out.
            if (modem_port) {
                transmit_packet(DISCONNECT_PACKET);
                end_modem_game();
            }
            game_in_progress = 0;
            CurrentPlayer = 0;
            trace_log(LOG_TRACE, "PM new game");
            set_menu_bar(0, -1);
            // Sent, not posted, so the editor is closed before the change to the title phase
            // begins.
            if (gEditMode)
                SendMessageA(TopLevelWindow, WM_COMMAND, IDM_EDITOR_MODE, 0);
            GameType = 6;
            change_phase(PHASE_TITLE);
        }
        break;
    case IDM_GRID:
        if (may_act()) {
            trace_log(LOG_TRACE, "PM toggle grid");
            toggle_grid();
        }
        break;
    case IDM_OVERVIEW:
        if (may_act()) {
            trace_log(LOG_TRACE, "PM toggle overview");
            // The window is hidden if it can be seen and shown otherwise. When there is no window
            // at all, OverviewShown and the tick are still set.
            if (hwndOverview && IsWindowVisible(hwndOverview)) {
                ShowWindow(hwndOverview, SW_HIDE);
                OverviewShown = 0;
                check_menu_item(IDM_OVERVIEW, 0);
            } else {
                if (hwndOverview)
                    ShowWindow(hwndOverview, SW_RESTORE);
                OverviewShown = 1;
                check_menu_item(IDM_OVERVIEW, 1);
            }
        }
        break;
    case IDM_BEGINNER: case IDM_INTERMEDIATE: case IDM_ADVANCED:
        if (may_act() && !option_locked_by_modem_game()) {
            static const char *const traces[3] = {"PM beg mode", "PM int mode", "PM adv mode"};
            // The three ids must stay consecutive and in this order: their distance from
            // IDM_BEGINNER, 0 to 2, picks the trace text and is stored as the play level.
            trace_log(LOG_TRACE, "%s", traces[id - IDM_BEGINNER]);
            GameOptions.play_level = (uint8_t)(id - IDM_BEGINNER);
            save_flags_cfg();
        }
        break;
    case IDM_TOGGLE_VIDEO:
        if (may_act()) {
            trace_log(LOG_TRACE, "PM toggle video");
            toggle_video_clips(0);
        }
        break;
    case IDM_TOGGLE_SFX:
        if (may_act()) {
            trace_log(LOG_TRACE, "PM toggle sfx");
            toggle_sound_effects(0);
        }
        break;
    case IDM_TOGGLE_MUSIC:
        if (may_act()) {
            trace_log(LOG_TRACE, "PM toggle music");
            toggle_music(0);
        }
        break;
    case IDM_COMMAND_MAP:
        if (may_act()) {
            trace_log(LOG_TRACE, "PM goto cm");
            // The bar's state is recorded and the bar removed while the map phase is still
            // current; change_phase follows.
            leave_for_report();
            change_phase(981);
        }
        break;
    case IDM_COMMAND_TENT:
        if (may_act()) {
            trace_log(LOG_TRACE, "PM goto ct");
            leave_for_report();
            change_phase(978);
        }
        break;
    case IDM_ABOUT:
        if (may_act()) {
            trace_log(LOG_TRACE, "PM about");
            DialogBoxParamA(ResourceModule ? ResourceModule : GlobalInst, MAKEINTRESOURCEA(IDD_ABOUT),
                            window, about_dlg_proc, 0);
        }
        break;
    case IDM_RANGE_GRAYOUT:
        if (may_act()) {
            trace_log(LOG_TRACE, "PM toggle move area");
            GameOptions.range_grayout = GameOptions.range_grayout ? 0 : 1;
            save_flags_cfg();
            request_map_redraw(1);
        }
        break;
    case IDM_NEXT_UNIT: case IDM_PREV_UNIT:
        // While a unit is being placed the current unit must not change, so stepping is blocked
        // until gPlacingActive is cleared, for instance by IDM_ESCAPE.
        if (!gPlacingActive && may_act()) {
            int next = id == IDM_NEXT_UNIT;
            gForceCentre = 1;
            trace_log(LOG_TRACE, next ? "PM get next unit b4=%d" : "PM get prev unit b4=%d",
                      CurrentUnit);
            if (next)
                cmd_select_next_unit();
            else
                cmd_select_prev_unit();
            trace_log(LOG_TRACE, next ? "PM get next unit af=%d" : "PM get prev unit af=%d",
                      CurrentUnit);
            gForceCentre = 0;
        }
        break;
    case IDM_FULL_VISIBILITY:
        if (may_act() && !option_locked_by_modem_game()) {
            trace_log(LOG_TRACE, "PM visibility");
            toggle_full_visibility(window);
        }
        break;
    case IDM_ALTERNATE_MUSIC: case IDM_RANDOM_MUSIC: case IDM_HISTORICAL_MUSIC:
        if (may_act()) {
            static const char *const traces[3] = {"PM toggle alternate music",
                                                  "PM toggle random music", "PM toggle hist music"};
            // The menu's order differs from the numbers of the selections: alternate is 1, random
            // is 2 and historical is 0.
            static const int variants[3] = {1, 2, 0};
            trace_log(LOG_TRACE, "%s", traces[id - IDM_ALTERNATE_MUSIC]);
            set_music_selection(variants[id - IDM_ALTERNATE_MUSIC]);
        }
        break;
    case IDM_CENTER_UNIT:
        if (may_act() && CurrentUnit >= 0) {
            // The unit's hex in the table of the model in play.
            int hex = -1;
            if (!HexWorldMode && CurrentUnit < NumOfUnitsOnBoard)
                hex = s_unit_data[CurrentUnit].hexnum;
            else if (HexWorldMode && unit_ok(CurrentUnit))
                hex = gUnitDataTable[CurrentUnit].hexnum;
            // A negative hex means there is no place to centre on, either because the unit has
            // none or because the index failed its check, so the view stays put.
            if (hex >= 0) {
                gForceCentre = 1;
                center_view_on_hex(hex);
                gForceCentre = 0;
            }
        }
        break;
    case IDM_HELP_CONTENTS:
        if (may_act()) {
            trace_log(LOG_TRACE, "PM help 2");
            WinHelpA(window, "vortrel.hlp", HELP_CONTENTS, 0);
        }
        break;
    case IDM_HELP_SEARCH:
        if (may_act()) {
            trace_log(LOG_TRACE, "PM help");
            WinHelpA(window, "vortrel.hlp", HELP_FINDER, 0);
        }
        break;
    case IDM_CASUALTY_REPORT:
        if (may_act()) {
            trace_log(LOG_TRACE, "PM casualty rpt");
            leave_for_report();
            change_phase(988);
        }
        break;
    case IDM_END_TURN:
        if (may_act()) {
            trace_log(LOG_TRACE, "PM end turn");
            // The two models end a turn through different routines, and both get -1 here.
            if (HexWorldMode)
                end_phase(-1);
            else
                end_turn_board(-1);
        }
        break;
    case IDM_DIG_IN: case IDM_REST: case IDM_FORMATION:
        if (may_act() && CurrentUnit >= 0) {
            static const char *const traces[3] = {"PM dig in %d", "PM rest  %d",
                                                  "PM change formation  %d"};
            trace_log(LOG_TRACE, traces[id - IDM_DIG_IN], CurrentUnit);
            // The three commands become presses of bar buttons 853, 854 and 855, so the bar's own
            // handling applies to them. The ids must therefore keep the order of the traces.
            press_bar1(853 + (id - IDM_DIG_IN));
        }
        break;
    case IDM_CONF_WINDOW: case IDM_UNION_WINDOW:
        if (may_act()) {
            // Side 0 stands for the Confederate panel and side 1 for the Union one; the same
            // number then picks the panel to refresh.
            int side = id == IDM_UNION_WINDOW;
            trace_log(LOG_TRACE, side ? "PM change union window" : "PM change conf window");
            HWND panel = side ? hwndUnit2 : hwndUnit1;
            if (panel)
                SendMessageA(panel, UM_PANEL_COMMAND, 65535, 0);
            refresh_unit_panel(side);
        }
        break;
    case IDM_TOGGLE_MENU_BAR:
        if (may_act()) {
            trace_log(LOG_TRACE, "PM toggle menu");
            // Mode 0 toggles the bar, and the leading 1 asks for it to be drawn at once.
            set_menu_bar(1, 0);
            check_overlay_menu_items();
            check_highlight_menu_items();
        }
        break;
    case IDM_SKIP_UNIT:
        if (!gPlacingActive)
            skip_unit();
        break;
    case IDM_REASSIGN:
        reassign_commanders();
        break;
    case IDM_REINF_REPORT:
        if (may_act()) {
            trace_log(LOG_TRACE, "PM Turned on reinf rpt");
            leave_for_report();
            change_phase(989);
        }
        break;
    case IDM_OBJECTIVES_REPORT:
        if (may_act()) {
            trace_log(LOG_TRACE, "PM Turned on objectives rpt");
            leave_for_report();
            // The scenario lists are built before the phase changes, so they are there when the
            // objectives page opens.
            build_scenario_lists();
            change_phase(992);
        }
        break;
    case IDM_TOGGLE_COMBAT_RPT:
        if (may_act()) {
            trace_log(LOG_TRACE, "PM Toggled combat rpt");
            GameOptions.after_combat_report = GameOptions.after_combat_report == 0 ? 1 : 0;
            save_flags_cfg();
        }
        break;
    case IDM_CHAT:
        // There is no may_act test here, so chat does not depend on that check, but a modem game
        // must be running.
        if (modem_game) {
            trace_log(LOG_TRACE, "PM Chat Mode");
            // With AutoPlay set the peer is just sent a request; otherwise chat starts on this
            // machine at once.
            if (AutoPlay) {
                send_action_to_peer(REQUEST_CHAT_MODE, "In request chat mode");
            } else {
                nowait_message(0, 1, "Setting up chat mode");
                enter_chat_mode(1);
            }
        }
        break;
    case IDM_EOT_CONF_RESUPPLY: case IDM_EOT_UNION_RESUPPLY: {
        if (!may_act())
            break;
        int side = id == IDM_EOT_UNION_RESUPPLY;
        // The side must be on turn and, in a modem game, must also be the one played on this
        // machine. With CurrentPlayer 0 the Union item shows the refusal.
        if (CurrentPlayer == side && (!modem_game || LocalSide == side)) {
            trace_log(LOG_TRACE, side ? "PM IDM_EOT_UNION_RESUPPLY" : "PM IDM_EOT_CONF_RESUPPLY");
            // The peer toggles first: a failed send changes nothing here.
            if (send_action_to_peer(side ? TOGGLE_UNION_RESUPPLY_PACKET : TOGGLE_CONF_RESUPPLY_PACKET,
                                    "In toggle resupply"))
                break;
            GameOptions.eot_resupply[side] = GameOptions.eot_resupply[side] ? 0 : 1;
            save_flags_cfg();
        } else {
            game_message(102, 0, 0, message_text(377), "%s", message_text(378));
        }
        break;
    }
    case IDM_TOGGLE_AUTO_SELECT:
        if (may_act())
            toggle_auto_select(0);
        break;
    case IDM_AI_OFF:
        if (system_message_box("%s", "Turning off AI") == IDYES)
            GameType = 3;
        break;
    case IDM_AI_PLAYER2: case IDM_AI_PLAYER1:
        if (system_message_box("%s", "AI is now player 2") == IDYES) {
            // Both values take the same number: 0 for IDM_AI_PLAYER2 and 1 for IDM_AI_PLAYER1.
            GameType = id == IDM_AI_PLAYER2 ? 0 : 1;
            LocalSide = id == IDM_AI_PLAYER2 ? 0 : 1;
        }
        break;
    case IDM_GAME_SPEED:
        // With no modem game and no computer opponent the speed can be set on either side's turn;
        // otherwise the local side must be the one on turn.
        if (may_act() && ((!modem_game && !is_ai_game_type()) || LocalSide == CurrentPlayer))
            DialogBoxParamA(ResourceModule ? ResourceModule : GlobalInst,
                            MAKEINTRESOURCEA(IDD_GAME_SPEED), window, speed_control_dlg_proc, 0);
        break;
    case IDM_TOGGLE_COMBAT_LOG:
        toggle_log_switch(&command_line_no_combat_log, "command_line_no_combat_log=%d");
        break;
    case IDM_TOGGLE_MODEM_LOG:
        toggle_log_switch(&command_line_no_modem_log, "command_line_no_modem_log=%d");
        break;
    case IDM_TOGGLE_WIBRA_LOG:
        toggle_log_switch(&command_line_no_wibra_log, "command_line_no_wibra_log=%d");
        break;
    case IDM_SAVE_NEW_SCENARIO:
        if (HexWorldMode) {
            char name[FILE_DIALOG_PATH_SIZE];
            if (open_file_dialog(name, IDM_SAVE_NEW_SCENARIO))
                save_new_scenario(name);
        }
        break;
    case IDM_UNIT_ORG_DIALOG:
        if (HexWorldMode)
            DialogBoxParamA(editor_resources(), MAKEINTRESOURCEA(IDD_UNIT_ORG), window, unit_org_dlg_proc, 0);
        break;
    case IDM_LEADER_DIALOG:
        if (HexWorldMode) {
            // The selection is emptied before the dialog opens, so a new leader does not start
            // from the organisation edited last.
            gEditCorps = gEditDivision = gEditBrigade = NO_NOTHING;
            gEditOrg = NO_NOTHING;
            gCreateLeader = 1;
            DialogBoxParamA(editor_resources(), MAKEINTRESOURCEA(IDD_LEADER), window, leader_dlg_proc, 0);
        }
        break;
    case IDM_EDITOR_MODE:
        editor_mode();
        break;
    case IDM_REPAINT_RANDOM:
        repaint_random_hexes();
        break;
    case IDM_SCENARIO_DIALOG:
        if (HexWorldMode)
            DialogBoxParamA(editor_resources(), MAKEINTRESOURCEA(IDD_SCENARIO_SETUP), window,
                            scenario_setup_dlg_proc, 0);
        break;
    case IDM_TURN_SELECTION:
        if (HexWorldMode)
            DialogBoxParamA(editor_resources(), MAKEINTRESOURCEA(IDD_TURN_SELECTION), window,
                            turn_selection_dlg_proc, 0);
        break;
    case IDM_CAMPAIGN_DIALOG: {
        char name[FILE_DIALOG_PATH_SIZE];
        if (!open_file_dialog(name, IDM_CAMPAIGN_DIALOG))
            break;
        // The chosen file is read in its own folder, where the names it
        // holds (its database, text and portrait) are looked up.
        char folder[FILE_DIALOG_PATH_SIZE];
        copy_text(folder, sizeof folder, name);
        char *slash = strrchr(folder, '\\');
        const char *file = name;
        if (slash) {
            // Cuts the copy after its last backslash and points file at the rest of the full name:
            // "maps\one.dat" gives the folder "maps\" and the file "one.dat". The offset works
            // because folder starts as a copy of name.
            slash[1] = 0;
            file = name + (slash + 1 - folder);
        } else {
            folder[0] = 0;
        }
        WorkingFolder wf;
        enter_data_folder(&wf, folder);
        if (read_campaign_file(&gCampaign, file) == 0)
            trace_log(LOG_TRACE, "PM campaign file %s", name);
        // Runs after a failed read too, so entering and leaving the folder stay paired.
        leave_data_folder(&wf);
        break;
    }
    case IDM_LOS_ANY: case IDM_LOS_PATH: case IDM_LOS_CLEAR:
        los_command(id);
        break;
    case IDM_UNDO:
        undo_command();
        break;
    case IDM_ZOOM:
        if (HexWorldMode) {
            press_bar1(895);   // the zoom button's press
            toggle_zoom();
        }
        break;
    case IDM_CLEAR_TERRAIN_MODS:
        if (HexWorldMode) {
            clear_all_terrain_mods();
            request_map_redraw(1);
        }
        break;
    case IDM_NEW_MAP:
        // Mode 1 shows the bar if it is hidden; if it is already there, set_menu_bar returns
        // without a relayout.
        if (new_map_dialog(window))
            set_menu_bar(1, 1);
        break;
    case IDM_TOGGLE_LOS:
        // Line of sight counts as a shared rule and is locked in a modem game; line of fire below
        // can still be switched.
        if (may_act() && !option_locked_by_modem_game())
            toggle_line_of_sight(window);
        break;
    case IDM_TOGGLE_LOF:
        if (may_act())
            toggle_line_of_fire(window);
        break;
    case IDM_TIME_5: set_time_limit(5); break;
    case IDM_TIME_10: set_time_limit(10); break;
    case IDM_TIME_15: set_time_limit(15); break;
    case IDM_TIME_NONE: set_time_limit(0); break;
    case IDM_AUTO_RESOLUTION:
        // switch_display_mode reads this option when it runs at start-up, so the toggle does not
        // change the display at once.
        GameOptions.auto_resolution = GameOptions.auto_resolution ? 0 : 1;
        check_menu_item(IDM_AUTO_RESOLUTION, GameOptions.auto_resolution);
        break;
    case IDM_OPTIONS:
        if (!option_locked_by_modem_game())
            run_options_dialog(TopLevelWindow);
        break;
    case IDM_TIMES_DEFENDED:
        TimesDefendedMarkers = TimesDefendedMarkers ? 0 : 1;
        check_menu_item(IDM_TIMES_DEFENDED, TimesDefendedMarkers);
        request_map_redraw(1);
        break;
    case IDM_SHOW_VP_LOCATIONS: case IDM_SHOW_READY: case IDM_SHOW_FLEEING:
    case IDM_SHOW_LOW_SUPPLY: case IDM_SHOW_COMMANDERS: case IDM_SHOW_REINF_AREAS:
        select_highlight_mode(id);
        break;
    case IDM_RPT_FIREPOWER: case IDM_RPT_NATURAL_COVER: case IDM_RPT_MOVE_MAX:
    case IDM_RPT_MORALE: case IDM_RPT_PREPARED_COVER: case IDM_RPT_HEIGHT:
    case IDM_RPT_HEXNUMBERS: case IDM_RPT_VICTORY_POINTS: case IDM_RPT_LABELS:
    case IDM_RPT_TERRAIN_MOD_IDS: case IDM_RPT_MORALE_BOOST: case IDM_RPT_MOVE_LEFT:
        toggle_report_overlay(id);
        break;
    case IDM_ESCAPE:
        // Ends placing mode, which also lets the next, previous and skip commands work again.
        gPlacingActive = 0;
        request_map_redraw(1);
        break;
    default:
        break;
    }
    // Reached after the commands above whether they acted or were refused, so the refresh must do
    // no harm when nothing has changed. Saving and loading are not listed because they refresh the
    // bars themselves.
    switch (id) {
    case IDM_GRID: case IDM_OVERVIEW: case IDM_RANGE_GRAYOUT: case IDM_NEXT_UNIT:
    case IDM_PREV_UNIT: case IDM_END_TURN: case IDM_DIG_IN: case IDM_REST: case IDM_FORMATION:
    case IDM_SKIP_UNIT: case IDM_UNDO: case IDM_ZOOM:
        refresh_bars();
        break;
    }
    return 0;
}

INT_PTR CALLBACK about_dlg_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        SetDlgItemTextA(dialog, IDC_ABOUT_FIELD1, "");
        SetDlgItemTextA(dialog, IDC_ABOUT_FIELD2, "");
        return TRUE;
    case WM_COMMAND:
        // The dialog manager sends IDCANCEL for the Esc key, so that key closes the box as the OK
        // button does.
        if (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL) {
            EndDialog(dialog, 0);
            return TRUE;
        }
        break;
    }
    // FALSE leaves the message to the dialog manager's default handling.
    return FALSE;
}
