// The phase switch and the per-phase tables of windows and of click,
// cursor and hint areas.
#include "shell/phases.h"

#include <cstring>
#include <ctime>

#include "shell/program_state.h"
#include "TOLV/tolv_services.h"
#include "data/data_services.h"
#include "screens/screen_services.h"
#include "shell/view_state.h"
#include "shell/board_terrain.h"
#include "shell/config.h"
#include "shell/errors.h"
#include "shell/game_state.h"
#include "shell/mouse.h"
#include "shell/palette.h"
#include "shell/sound.h"
#include "shell/system_message_box.h"
#include "shell/tile_geometry.h"
#include "shell/window_helpers.h"

int gMapViewX, gMapViewY, gMapViewW, gMapViewH;
int gScrollPixelX, gScrollPixelY;
// Filled from slot 0 for one phase at a time; NumOfUiWindows is the number of slots in use.
UiWindowRecord UiWindow[MAX_NUM_UI_WINDOWS];
int NumOfUiWindows;

// The half-turn the turn clock runs for; -1 while it is stopped.
static int clock_half_turn = -1;

static int current_half_turn()
{
    // Gives each half of a turn its own number: turn 3 is 6 in its first part and 7 in its second.
    // start_turn_clock compares these to tell a new half-turn from a return to the same one.
    return CurrentTurn * 2 + (CurrentPart ? 1 : 0);
}

static int is_battle_half(int phase)
{
    return phase == PHASE_BATTLE_FIRST_HALF || phase == PHASE_BATTLE_SECOND_HALF;
}

// The phases that may lie over a battle without ending it. leave_phase stops the turn clock for
// every phase not listed here, so a new screen shown in mid-battle has to be added.
int phase_keeps_battle(int phase)
{
    switch (phase) {
    case 928: case 929: case 978: case 979: case 981: case 988: case 989:
    case 990: case 991: case 992:
        return 1;
    }
    return 0;
}

int turn_clock_running()
{
    return clock_half_turn >= 0;
}

void stop_turn_clock()
{
    if (TopLevelWindow)
        KillTimer(TopLevelWindow, TIMER_TURN_CLOCK);
    // Forgetting the half-turn lets a later start_turn_clock begin afresh, even for the half-turn
    // that was just stopped.
    clock_half_turn = -1;
}

// Only a new half-turn starts the clock: the screens over a battle (rest
// choice, combat report, command tent, reports) leave it running.
void start_turn_clock(int phase)
{
    // A limit of 0 means play without a clock. Phases outside the two battle halves return here
    // too, so setup_battle_phase_windows can call this for each phase it handles.
    if (TurnTimeLimit == 0 || !is_battle_half(phase))
        return;
    // Coming back to the map in the same half-turn must not move TurnStartTime, or every visit to
    // a report would give the player the full time again.
    if (clock_half_turn == current_half_turn())
        return;
    // The hook, when set, replaces the system time as the source of seconds.
    TurnStartTime = gSecondsHook ? gSecondsHook() : time(nullptr);
    // The timer ticks every half second. With no top-level window there is no timer, yet the clock
    // still counts as running because clock_half_turn is set below.
    if (TopLevelWindow)
        SetTimer(TopLevelWindow, TIMER_TURN_CLOCK, 500, nullptr);
    clock_half_turn = current_half_turn();
}

// The result also tells change_phase whether it knows the phase: -1 sends it to the debug message
// instead of the setup. A phase handled by the default case there therefore needs an entry here,
// while 983, 992 and the battle phases have cases of their own.
static int phase_music(int phase)
{
    switch (phase) {
    case 978: return CurrentPlayer == 0 ? 4 : 3;
    case 980: return 2;
    case 981: return 6;
    case 982: return 0;
    case 984: return 12;
    case 985: case 986: return 13;
    case 987: case 996: return 11;
    case 988: return 6;
    case 989: return 5;
    case 993: case 995: return 1;
    case 994: return 2;
    }
    return -1;
}

static int battle_music()
{
    // The slot is checked before it indexes the table; one outside the table falls through to 19,
    // the same piece as for any time_class other than 1.
    if (TimeOfDaySlot >= 0 && TimeOfDaySlot < MAX_TURN_SLOTS &&
        gTurnTimeTable[TimeOfDaySlot].time_class == 1)
        return 14;
    return 19;
}

// Moves the program from one screen to the next: input is flushed, the old phase is torn down,
// then music, windows and areas are set up for the new one. The second flush at the end drops
// clicks and keys that arrived during the change, so they do not act on the new screen.
void change_phase(int phase)
{
    music_refill();
    flush_mouse_messages();
    flush_key_messages();
    // Must run while CurrentPhase still holds the old phase, since leave_phase decides by it
    // whether to stop the music.
    leave_phase(CurrentPhase, phase);
    CurrentPhase = phase;
    switch (phase) {
    case 928: case 929: case 990: case 991:
        if (RestoreMenuBar)
            set_menu_bar(0, 1);
        // Phases 990 and 991 share this path with the map phases, but start_turn_clock ignores
        // phases that are not a battle half.
        setup_battle_phase_windows(phase);
        play_music(battle_music());
        break;
    case 983:
        update_turn_display();
        setup_phase_windows(phase);
        break;
    case 992:
        update_turn_display();
        play_music(2);
        setup_phase_windows(phase);
        break;
    default:
        // An unknown phase gets no windows or areas. leave_phase has already removed the old ones,
        // and CurrentPhase still becomes the new number.
        if (phase_music(phase) < 0) {
            debug_message_box("Don't know how to setup for phase #(%d)", phase);
            break;
        }
        play_music(phase_music(phase));
        update_turn_display();
        setup_phase_windows(phase);
        break;
    }
    CurrentPhase = phase;
    update_turn_display();
    flush_mouse_messages();
    flush_key_messages();
    music_refill();
}

// Undoes what build_phase set up and drops the state tied to the old screen. The old phase decides
// about the music; the new one decides about map mode and the turn clock.
int leave_phase(int old_phase, int new_phase)
{
    // With -1 no hex is held for either side, so the next screen does not start with a unit left
    // over from this one.
    CurrentUnitHex = -1;
    EnemyUnitHex = -1;
    switch (old_phase) {
    case 978: case 979: case 981: case 988: case 989:
        stop_music();
        break;
    }
    // This list is not the same as that of phase_keeps_battle: going to 992 clears the map mode
    // but leaves the turn clock running.
    switch (new_phase) {
    case 928: case 929: case 978: case 979: case 981: case 988: case 989: case 990: case 991:
        break;
    default:
        clear_map_mode();
        break;
    }
    // Leaving the battle (New, results, slides, a load) stops its clock, so
    // that the time limit never fires outside a battle.
    if (!phase_keeps_battle(new_phase))
        stop_turn_clock();
    // The areas refer to windows by handle, so the click and cursor areas are emptied before those
    // windows are destroyed.
    clear_mouse_click_areas();
    clear_mouse_cursor_areas();
    destroy_ui_windows();
    return clear_mouse_msgbar_areas();
}

static void build_phase(int phase)
{
    // The windows come first because the area loaders look up their handles through area_window;
    // loaded earlier, the areas would find no window of the new phase.
    NumOfUiWindows = load_ui_windows(phase);
    load_mouse_click_areas(phase);
    load_mouse_cursor_areas(phase);
    load_mouse_msg_bar_areas(phase);
    load_clip_areas();
}

int setup_phase_windows(int phase)
{
    CurrentPhase = phase;
    build_phase(phase);
    return 0;
}

int setup_battle_phase_windows(int phase)
{
    // Unlike setup_phase_windows this does not set CurrentPhase; change_phase has done so before
    // the call. The clock starts after the windows are built, so their loading time is not charged
    // to the player.
    build_phase(phase);
    start_turn_clock(phase);
    return 0;
}

void init_view_defaults()
{
    static int done;
    // Later calls do nothing, which keeps a view that has since been moved or resized.
    if (done)
        return;
    done = 1;
    gMapViewW = 634;
    // gMenuBarSpace is read just this once, so it has to hold its value before the first call.
    gMapViewH = gMenuBarSpace + 362;
    gMapViewX = 3;
    gMapViewY = 3;
    gScrollPixelX = -3;
    gScrollPixelY = -3;
}

// ---- Window tables -------------------------------------------------------

static int table_count;

static void put_window(int id, const char *cls, int x, int y, int w, int h)
{
    // A full table drops the entry without a report.
    if (table_count >= MAX_NUM_UI_WINDOWS)
        return;
    UiWindowRecord &r = UiWindow[table_count++];
    // Clearing the slot leaves the handle null until the window is created. The class name is kept
    // as a pointer, not copied, so it must outlive the table; the callers here pass literals.
    memset(&r, 0, sizeof r);
    r.id = id;
    r.class_name = cls;
    r.x = x;
    r.y = y;
    r.width = w;
    r.height = h;
    r.style = WS_CHILD;
}

static void put_reinf_overview()
{
    // The report's overview takes the hex-world class and size on either model.
    KAZ_ASSERT(gMapDesc.xsize > 0);
    KAZ_ASSERT(gMapDesc.ysize > 0);
    // Three pixels for each hex plus a fixed margin: a map of 100 by 80 gives a window of 302 by
    // 252.
    put_window(104, "KAZOverviewWindowClass", 300, 40, gMapDesc.xsize * 3 + 2,
               gMapDesc.ysize * 3 + 12);
    // put_window has already counted the new entry, so it is the one at table_count - 1; the plain
    // child style it was given is replaced here.
    UiWindow[table_count - 1].style = 0x80C84000u;   // with the close box
    UiWindow[table_count - 1].title = "Map";
}

// Fills UiWindow for the phase and returns the number of entries, without making any window. A
// result of -1 means that the phase has no table, which load_ui_windows reports as a fatal error.
// Phase 979 is such a case.
int build_ui_window_table(int phase)
{
    // Just slots without a live window are wiped, so a handle still in the table is not lost by
    // this loop.
    for (int i = 0; i < MAX_NUM_UI_WINDOWS; i++)
        if (!UiWindow[i].handle)
            memset(&UiWindow[i], 0, sizeof UiWindow[i]);
    table_count = 0;
    switch (phase) {
    case 928: case 929:
        // The screens' own table; the bottom row follows the side to move.
        table_count = fill_battle_window_table(CurrentPlayer);
        break;
    case 978:
        put_window(115, "CommandTentClass", 0, 0, 640, 480);
        put_window(840, "MessageBarClass", 197, 439, 252, 19);
        break;
    case 980:
        put_window(122, "GameIntroClass", 0, 0, 640, 480);
        break;
    case 981:
        put_window(115, "CommandTentClass", 0, 0, 640, 480);
        break;
    case 982:
        put_window(124, "GenericWindowClass", 0, 0, 640, 480);
        put_window(840, "MessageBarClass", 197, 439, 252, 19);
        break;
    case 983: case 988:
        put_window(123, "GenericWindowClass", 0, 0, 640, 480);
        break;
    case 984: case 985: case 987:
        put_window(123, "GenericWindowClass", 0, 0, 640, 480);
        put_window(840, "MessageBarClass", 197, 439, 252, 19);
        break;
    case 986:
        put_window(123, "GenericWindowClass", 0, 0, 640, 480);
        // The bar sits further right than on the other screens. At 197 it would cover the area
        // that weapon_purchase_areas puts at 221-278 on the same height; from 301 it is clear of
        // it.
        put_window(840, "MessageBarClass", 301, 439, 252, 19);
        break;
    case 989:
        put_window(123, "GenericWindowClass", 0, 0, 640, 480);
        put_window(840, "MessageBarClass", 197, 439, 252, 19);
        put_reinf_overview();
        break;
    case 990: case 991:
        put_window(123, "GenericWindowWithCursor", 190, 130, 260, 163);
        break;
    case 992: case 994:
        put_window(126, "GenericWindowClass", 0, 0, 640, 480);
        put_window(840, "MessageBarClass", 197, 439, 252, 19);
        break;
    case 993: case 995:
        put_window(125, "GenericWindowClass", 0, 0, 640, 480);
        put_window(840, "MessageBarClass", 197, 439, 252, 19);
        break;
    case 996:
        put_window(848, "GenericWindowClass", 0, 0, 640, 480);
        break;
    default:
        return -1;
    }
    return table_count;
}

int load_ui_windows(int phase)
{
    // Checks the count left by the previous phase, before the table is built anew.
    if (!(NumOfUiWindows >= 0 && NumOfUiWindows < MAX_NUM_UI_WINDOWS))
        assert_failed(0, "NumOfUiWindows >= 0 && NumOfUiWindows < MAX_NUM_UI_WINDOWS",
                      __FILE_NAME__, __LINE__);
    if (is_battle_half(phase)) {
        redraw_main_screen(0);
        load_hex_pages_for_time(0);
        // Taken after the two calls above, so the saved copy is the working palette as they leave
        // it for the battle.
        save_game_palette();
    }
    int count = build_ui_window_table(phase);
    if (count < 0) {
        fatal_error(-70, "Don't have a window table for this phase", __FILE_NAME__, __LINE__);
        // build_phase stores this 0 as NumOfUiWindows, so the table then counts as empty.
        return 0;
    }
    NumOfUiWindows = count;
    // Without the top-level window (a run with no window) the table stands
    // alone and no window is made.
    if (TopLevelWindow) {
        create_ui_windows(count);
        show_ui_windows(count);
    }
    return count;
}

// ---- Area tables ---------------------------------------------------------

// The window an area names: a group's holding window, else the entry's
// handle, else the id's handle variable.
static HWND area_window(int id)
{
    // A group entry is a rectangle inside another window and has no window of its own, so it is
    // answered with the parent's handle. The handle variable serves ids that are not in the table
    // or have no handle there yet. The result can be null.
    int i = find_ui_window(id);
    if (i >= 0 && UiWindow[i].style == UI_CLICK_GROUP) {
        int parent = find_parent_group(id);
        return parent >= 0 ? UiWindow[parent].handle : nullptr;
    }
    if (i >= 0 && UiWindow[i].handle)
        return UiWindow[i].handle;
    HWND *var = ui_window_handle_variable(id);
    return var ? *var : nullptr;
}

// A group's rectangle in its window (no parent offset).
static RECT group_rect(int id)
{
    RECT r;
    get_ui_window_rect(id, 0, &r);
    return r;
}

static void click(HWND w, int id, int x1, int y1, int x2, int y2)
{
    add_mouse_click_area(id, x1, y1, x2, y2, 1, 0, w);
}

static void hint(HWND w, int id, int x1, int y1, int x2, int y2)
{
    add_mouse_msgbar_area(w, id, x1, y1, x2, y2);
}

static void cursor(HWND w, int shape, int x1, int y1, int x2, int y2)
{
    add_mouse_cursor_area(w, shape, x1, y1, x2, y2);
}

// Click, hint and cursor over one rectangle.
static void chc(HWND w, int id, int hint_id, int shape, int x1, int y1, int x2, int y2)
{
    click(w, id, x1, y1, x2, y2);
    hint(w, hint_id, x1, y1, x2, y2);
    cursor(w, shape, x1, y1, x2, y2);
}

static void hint_cursor(HWND w, int hint_id, int shape, int x1, int y1, int x2, int y2)
{
    hint(w, hint_id, x1, y1, x2, y2);
    cursor(w, shape, x1, y1, x2, y2);
}

// The ids of one unit panel, so that unit_panel_areas can serve both panels. kPanel1 and kPanel2
// are filled by position: a field added or moved here must be added or moved in both lists.
struct PanelIds {
    int data_group, leader_group, terrain_group, charge_group;
    int hint_org, hint_health, hint_morale, hint_type, hint_move, hint_supply, hint_fire;
    int data_click, data_hint;
    int leader_click, leader_hint, leader_name_hint, unit_name_hint;
    int terrain_click, terrain_hint;
    int charge_click, charge_hint;
};

// Click ids 648 and 868, for the two name lines, are not in these lists: both panels use the same
// ones and differ just in the hints.
static const PanelIds kPanel1 = {843, 842, 844, 859, 1026, 1025, 1024, 1027, 1032, 1034, 1033,
                                 848, 1000, 863, 1001, 1011, 1012, 864, 1003, 861, 1002};
static const PanelIds kPanel2 = {846, 845, 847, 860, 1030, 1029, 1028, 1031, 1035, 1037, 1036,
                                 849, 1018, 865, 1019, 1022, 1023, 866, 1021, 862, 1020};

static void unit_panel_areas(const PanelIds &p)
{
    HWND w = area_window(p.data_group);
    RECT g = group_rect(p.data_group);
    // All offsets below count from the group's top left corner, so the areas follow if the group
    // is moved in the window table. With the group at 100, 300 the first hint covers 133-160 by
    // 304-356.
    int x = g.left, y = g.top;
    hint(w, p.hint_org, x + 33, y + 4, x + 60, y + 56);
    hint(w, p.hint_health, x + 61, y + 4, x + 89, y + 56);
    hint(w, p.hint_morale, x + 90, y + 4, x + 114, y + 56);
    hint(w, p.hint_type, x + 115, y + 4, x + 144, y + 56);
    // The left column holds three hints one above the other, while the four before it stand side
    // by side at full height.
    hint(w, p.hint_move, x + 3, y + 4, x + 31, y + 21);
    hint(w, p.hint_supply, x + 3, y + 22, x + 31, y + 37);
    hint(w, p.hint_fire, x + 3, y + 38, x + 31, y + 56);
    click(w, p.data_click, g.left, g.top, g.right, g.bottom);
    hint(w, p.data_hint, g.left, g.top, g.right, g.bottom);

    // The window is looked up again for every group, since each may lie in a different parent; w,
    // g, x and y are reused.
    w = area_window(p.leader_group);
    g = group_rect(p.leader_group);
    x = g.left;
    y = g.top;
    click(w, p.leader_click, g.left, g.top, g.right, g.bottom);
    hint(w, p.leader_hint, g.left, g.top, g.right, g.bottom);
    click(w, 648, x + 14, y + 59, x + 104, y + 69);
    hint(w, p.leader_name_hint, x + 14, y + 59, x + 104, y + 69);
    click(w, 868, x + 114, y + 59, x + 204, y + 69);
    hint(w, p.unit_name_hint, x + 114, y + 59, x + 204, y + 69);

    w = area_window(p.terrain_group);
    g = group_rect(p.terrain_group);
    click(w, p.terrain_click, g.left, g.top, g.right, g.bottom);
    hint(w, p.terrain_hint, g.left, g.top, g.right, g.bottom);

    w = area_window(p.charge_group);
    g = group_rect(p.charge_group);
    click(w, p.charge_click, g.left, g.top, g.right, g.bottom);
    hint(w, p.charge_hint, g.left, g.top, g.right, g.bottom);
}

static void battle_click_areas()
{
    unit_panel_areas(kPanel1);
    unit_panel_areas(kPanel2);

    // The button strips use fixed offsets in their own windows. Some hint rectangles differ from
    // the click rectangles by a few pixels, so moving a button means changing both.
    HWND w = area_window(838);
    click(w, 853, 3, 2, 41, 18);
    click(w, 854, 40, 2, 78, 18);
    click(w, 855, 77, 2, 115, 18);
    hint(w, 1005, 4, 1, 42, 17);
    hint(w, 1004, 40, 1, 77, 17);
    hint(w, 1006, 75, 1, 112, 17);

    w = area_window(839);
    click(w, 858, 3, 2, 38, 18);
    click(w, 857, 40, 2, 75, 18);
    hint(w, 1008, 1, 1, 36, 17);
    hint(w, 1007, 37, 1, 71, 17);

    w = area_window(841);
    click(w, 871, 143, 2, 178, 16);
    hint(w, 1009, 143, 2, 178, 16);
    click(w, 895, 73, 2, 108, 18);
    hint(w, 1038, 73, 2, 108, 18);
    click(w, 896, 36, 2, 71, 18);
    hint(w, 1039, 36, 2, 71, 18);
}

static void title_areas()
{
    // Each entry gives the top left corner; the size of 128 by 29 is added in the loop. The
    // buttons form two rows of three, 137 pixels apart across and 45 down.
    struct Button { int click, hint, x1, y1; };
    static const Button buttons[6] = {
        {885, 2081, 121, 342}, {886, 2082, 258, 342}, {887, 2083, 395, 342},
        {888, 2084, 121, 387}, {894, 3098, 258, 387}, {850, 3099, 395, 387},
    };
    HWND w = area_window(124);
    for (const Button &b : buttons) {
        click(nullptr, b.click, b.x1, b.y1, b.x1 + 128, b.y1 + 29);
        hint(w, b.hint, b.x1, b.y1, b.x1 + 128, b.y1 + 29);
        cursor(w, 10, b.x1, b.y1, b.x1 + 128, b.y1 + 29);
    }
    cursor(w, 9, 0, 0, 640, 480);
}

// Adds hints and cursor shapes and no click areas, so load_mouse_click_areas registers no click
// for phase 986.
static void weapon_purchase_areas()
{
    HWND w = area_window(123);
    static const int cols[3][2] = {{24, 198}, {228, 402}, {432, 606}};
    static const int rows[4][2] = {{18, 64}, {103, 149}, {188, 234}, {273, 319}};
    // The hint ids run along the rows, so the loop order fixes which cell gets which text: the
    // third row's second column is 3266 + 2 * 3 + 1 = 3273, and the twelve cells end at 3277.
    int id = 3266;
    for (const auto &r : rows)
        for (const auto &c : cols)
            hint_cursor(w, id++, 6, c[0], r[0], c[1], r[1]);
    hint_cursor(w, 2051, 6, 5, 345, 40, 367);
    hint_cursor(w, 2050, 6, 600, 345, 635, 367);
    hint_cursor(w, 3279, 6, 21, 440, 78, 458);
    hint_cursor(w, 3280, 6, 121, 440, 178, 458);
    hint_cursor(w, 3281, 6, 221, 440, 278, 458);
    hint_cursor(w, 2071, 6, 82, 345, 108, 367);
    hint_cursor(w, 2073, 6, 109, 345, 135, 367);
    hint_cursor(w, 2072, 6, 136, 345, 162, 367);
    hint_cursor(w, 2074, 6, 163, 345, 189, 367);
    hint_cursor(w, 3260, 6, 21, 369, 90, 426);
    hint_cursor(w, 3261, 6, 121, 369, 190, 426);
    hint_cursor(w, 3262, 6, 221, 369, 290, 426);
    hint_cursor(w, 1032, 6, 295, 371, 323, 389);
    hint_cursor(w, 1034, 6, 295, 389, 323, 406);
    hint_cursor(w, 1033, 6, 295, 406, 323, 423);
    hint_cursor(w, 1026, 6, 324, 371, 344, 423);
    hint_cursor(w, 1025, 6, 352, 371, 372, 423);
    hint_cursor(w, 1024, 6, 380, 371, 400, 423);
    hint_cursor(w, 1027, 6, 407, 371, 427, 423);
    hint(w, 3263, 203, 345, 377, 367);
    hint(w, 3264, 442, 368, 505, 439);
    hint_cursor(w, 2080, 6, 508, 368, 573, 428);
    hint(w, 3265, 574, 368, 637, 439);
    hint_cursor(w, 2052, 6, 600, 441, 635, 459);
}

static void selection_areas(int phase)
{
    HWND w = area_window(125);
    hint(w, 3000, 70, 22, 152, 86);
    hint(w, 3001, 473, 20, 557, 92);
    // Phase 993 has three picture areas and 995 has one in the same place as the first, with its
    // own hint.
    if (phase == 993) {
        hint(w, 3002, 21, 129, 205, 239);
        hint(w, 3003, 412, 129, 596, 239);
        hint(w, 3004, 244, 101, 394, 251);
    } else {
        hint(w, 3010, 21, 129, 205, 239);
    }
    hint(w, 3005, 10, 371, 96, 398);
    hint(w, 3006, 10, 403, 96, 430);
    hint(w, 3008, 544, 403, 630, 430);
    // These two hints are added for a result of exactly 1; any other value leaves their rectangles
    // without a text.
    if (is_editor_or_campaign_game() == 1) {
        hint(w, 3009, 104, 351, 536, 430);
        hint(w, 3007, 544, 371, 630, 398);
    }
}

static void report_no_areas(const char *builder)
{
    system_message_box("Need to %s in phase PHASE_END_OF_CAMPAIGN", builder);
}

// Despite its name this also adds the hint and cursor areas of most screens, next to their clicks.
// load_mouse_cursor_areas and load_mouse_msg_bar_areas then add just what the battle map needs.
// The windows must exist by now, since every area is tied to a handle.
int load_mouse_click_areas(int phase)
{
    HWND w;
    switch (phase) {
    case 928: case 929:
        battle_click_areas();
        break;
    case 978:
        cursor(area_window(115), 7, 0, 0, 640, 480);
        break;
    // These screens have no areas; they are listed so that they do not reach the fatal error
    // below.
    case 980: case 996:
        break;
    case 981:
        w = area_window(115);
        click(w, 871, 590, 439, 625, 457);
        hint_cursor(w, 2052, 18, 590, 441, 632, 458);
        cursor(w, 17, 0, 0, 640, 480);
        break;
    case 982:
        title_areas();
        break;
    case 983:
        cursor(area_window(123), 7, 0, 0, 640, 480);
        break;
    case 984:
        w = area_window(123);
        click(w, 869, 22, 78, 49, 113);
        click(w, 870, 22, 386, 49, 421);
        click(w, 871, 590, 439, 625, 457);
        hint(w, 2051, 22, 78, 49, 113);
        hint(w, 2050, 22, 386, 49, 421);
        hint(w, 2052, 590, 441, 632, 458);
        cursor(w, 6, 22, 78, 49, 113);
        cursor(w, 6, 22, 386, 49, 421);
        cursor(w, 6, 590, 441, 632, 458);
        cursor(w, 5, 0, 0, 640, 480);
        break;
    case 985:
        w = area_window(123);
        // In each call the click id comes first, then the hint id and the cursor shape: click 874
        // shows hint 2200 and shape 6. The first four areas form a block of two by two.
        chc(w, 874, 2200, 6, 322, 355, 356, 383);
        chc(w, 875, 2201, 6, 284, 324, 318, 352);
        chc(w, 876, 2202, 6, 322, 324, 356, 352);
        chc(w, 877, 2203, 6, 284, 355, 318, 383);
        chc(w, 869, 2051, 6, 284, 403, 318, 424);
        chc(w, 870, 2050, 6, 322, 403, 356, 424);
        chc(w, 882, 2078, 6, 287, 110, 353, 172);
        chc(w, 891, 2204, 6, 287, 236, 353, 298);
        click(w, 892, 23, 60, 249, 426);
        cursor(w, 6, 23, 60, 249, 426);
        click(w, 893, 392, 60, 618, 426);
        cursor(w, 6, 392, 60, 618, 426);
        break;
    case 986:
        weapon_purchase_areas();
        break;
    case 987:
        report_no_areas("load_mouse_click_areas");
        break;
    case 988:
        cursor(area_window(123), 5, 0, 0, 640, 480);
        break;
    case 989:
        w = area_window(123);
        chc(w, 869, 2051, 6, 36, 48, 59, 84);
        chc(w, 870, 2050, 6, 36, 356, 59, 392);
        chc(w, 889, 2085, 6, 486, 150, 522, 173);
        chc(w, 890, 2086, 6, 538, 150, 574, 173);
        chc(w, 871, 2052, 6, 590, 439, 625, 457);
        break;
    case 990: {
        w = area_window(123);
        // Six edges bound five rows of 18 pixels, each row ending where the next begins. Row 2
        // runs from 87 to 105 and sends click id 1042.
        static const int tops[6] = {51, 69, 87, 105, 123, 141};
        for (int i = 0; i < 5; i++)
            click(w, 1040 + i, 6, tops[i], 166, tops[i + 1]);
        click(w, 871, 220, 140, 255, 158);
        break;
    }
    case 991:
        click(area_window(123), 871, 220, 140, 255, 158);
        break;
    case 992: case 994:
        w = area_window(126);
        hint(w, 3100, 30, 29, 57, 64);
        hint(w, 3101, 30, 373, 57, 408);
        hint(w, 3102, 503, 63, 546, 117);
        hint(w, 3103, 503, 144, 546, 198);
        hint(w, 3104, 450, 227, 600, 377);
        // The two phases share this screen layout and differ in this one hint.
        hint(w, phase == 992 ? 3106 : 3105, 560, 392, 602, 411);
        break;
    case 993: case 995:
        selection_areas(phase);
        break;
    default:
        fatal_error(-8, "Don't have click areas for this phase", __FILE_NAME__, __LINE__);
        break;
    }
    if (NumOfMouseClickAreas > MAX_NUM_OF_MOUSE_CLICK_AREAS)
        assert_failed(0, "NumOfMouseClickAreas <= MAX_NUM_OF_MOUSE_CLICK_AREAS", __FILE_NAME__,
                      __LINE__);
    return NumOfMouseClickAreas;
}

static int known_phase(int phase)
{
    // Phase 979 is left out of the range, as it has no window table or click areas either. A phase
    // added outside 978-996 must be entered here, or the cursor and hint loaders report a fatal
    // error for it.
    return phase == 928 || phase == 929 || (phase >= 978 && phase <= 996 && phase != 979);
}

int load_mouse_cursor_areas(int phase)
{
    if (is_battle_half(phase)) {
        // The panels and strips around the map get shape 1 over their whole area, and window 103
        // gets shape 2.
        static const int ids[6] = {116, 117, 838, 839, 841, 840};
        for (int id : ids)
            cursor(area_window(id), 1, 0, 0, 640, 479);
        cursor(area_window(103), 2, 0, 0, 640, 479);
    } else if (phase == PHASE_END_OF_CAMPAIGN) {
        report_no_areas("load_mouse_cursor_areas");
    } else if (phase != 900 && !known_phase(phase)) {
        fatal_error(-72, "Don't have cursor areas for this phase", __FILE_NAME__, __LINE__);
    }
    // The total for the screen, including the cursor areas that load_mouse_click_areas added
    // before.
    return NumOfMouseCursorAreas;
}

int load_mouse_msg_bar_areas(int phase)
{
    // Just the hint of window 103 is added here; those of the unit panels and button strips came
    // from battle_click_areas. A known phase outside battle adds nothing and passes without a
    // report.
    if (is_battle_half(phase))
        hint(area_window(103), 1010, 0, 0, 640, 480);
    else if (phase == PHASE_END_OF_CAMPAIGN)
        report_no_areas("load_mouse_msg_bar_areas");
    else if (phase != 900 && !known_phase(phase))
        fatal_error(-72, "Don't have hint areas for this phase", __FILE_NAME__, __LINE__);
    return NumOfMouseMsgBarAreas;
}
