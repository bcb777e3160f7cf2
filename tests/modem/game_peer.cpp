// One machine of the two-machine game test: opens COM1 through the real
// serial backend, brings the link up and plays the start of a board battle
// with the other machine through the game's own modem routines.
//
//   modem_game_peer master|slave scenario|saved GAME_FILE RESULT_FILE
//   modem_game_peer save GAME_FILE SAVE_FILE      (writes a saved game)
//   modem_game_peer contact GAME_FILE SAVE_FILE   (a saved game with the armies
//                                                  in touch, for the screen test)
//   modem_game_peer pick GAME_FILE [saved]        (the clicks of the screen test)
//
// The master (side 0) starts the game with the file, moves a unit, opens a
// chat and sends a text, answers a question, ends the battle and
// disconnects. The slave starts from what the master sends, replays the
// move, shows the chat text, takes the master's answer and ends the battle
// with it. Each writes what happened to RESULT_FILE, ending with the line
// "state <hash>" of its board, and exits 0 when its part went through.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <direct.h>
#include <string>
#include <windows.h>

#include "tests/shell/box_script.h"

#include "board/board_records.h"
#include "board/board_tables.h"
#include "board/combat_state.h"
#include "board/morale_formulas.h"
#include "board/move_area.h"
#include "board/spotting.h"
#include "board/turn_sequence.h"
#include "board/unit_placement.h"
#include "data/board_campaign_carry.h"
#include "data/board_files.h"
#include "data/campaign_catalogue.h"
#include "modem/modem_clock.h"
#include "modem/modem_config.h"
#include "modem/modem_game.h"
#include "modem/modem_packet.h"
#include "modem/modem_peer_actions.h"
#include "modem/modem_play.h"
#include "modem/modem_port.h"
#include "modem/modem_session.h"
#include "screens/commander_reassignment.h"
#include "screens/map_clicks.h"
#include "screens/map_view.h"
#include "shell/config.h"
#include "shell/errors.h"
#include "shell/game_messages.h"
#include "shell/game_state.h"
#include "shell/mouse.h"
#include "shell/phases.h"
#include "shell/random.h"
#include "shell/screen_buffers.h"
#include "shell/tile_geometry.h"

namespace {

FILE *result_file;
const char *kChatText = "Hold the bridge until the guns come up!!";
constexpr int QUESTION_ID = 150;
int initial_hex[MAX_UNITS_ON_BOARD];

void note(const char *format, ...) __attribute__((format(printf, 1, 2)));
void note(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    vfprintf(result_file, format, args);
    va_end(args);
    fputc('\n', result_file);
    fflush(result_file);
}

int answer_box(const char *text, const char *, unsigned style)
{
    if (result_file)
        note("box %s", text);
    if ((style & 0xF) == MB_ABORTRETRYIGNORE)
        return IDIGNORE;
    return (style & 0xF) == MB_YESNO ? IDYES : IDOK;
}

void description_done() { gModemDescDone = 1; }

// Messages for the chat window, and the idle poll, for a while or until
// done() says so.
template <typename Done>
int pump(int ms, Done done)
{
    uint32_t start = modem_now_ms();
    while (static_cast<int>(modem_now_ms() - start) < ms) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        modem_idle_poll();
        if (done())
            return 1;
        Sleep(5);
    }
    return 0;
}

uint32_t board_hash()
{
    uint32_t h = 2166136261u;
    auto mix = [&h](const void *p, size_t n) {
        const uint8_t *b = static_cast<const uint8_t *>(p);
        for (size_t i = 0; i < n; i++)
            h = (h ^ b[i]) * 16777619u;
    };
    mix(&NumOfUnitsOnBoard, sizeof NumOfUnitsOnBoard);
    for (int u = 0; u < NumOfUnitsOnBoard; u++) {
        const BoardUnitRecord &r = s_unit_data[u];
        mix(&r.hexnum, sizeof r.hexnum);
        mix(&r.men, sizeof r.men);
        mix(&r.morale, sizeof r.morale);
        mix(&r.status, sizeof r.status);
    }
    mix(&CurrentTurn, sizeof CurrentTurn);
    uint32_t seed = get_random_seed();
    mix(&seed, sizeof seed);
    return h;
}

void note_started()
{
    note("started side=%d autoplay=%d phase=%d type=%d units=%d", LocalSide, AutoPlay, CurrentPhase,
         GameType, NumOfUnitsOnBoard);
    for (int u = 0; u < NumOfUnitsOnBoard; u++)
        initial_hex[u] = s_unit_data[u].hexnum;
}

void note_state()
{
    std::string moved;
    for (int u = 0; u < NumOfUnitsOnBoard; u++)
        if (s_unit_data[u].hexnum != initial_hex[u])
            moved += " " + std::to_string(u) + ":" + std::to_string(s_unit_data[u].hexnum);
    note("moved%s", moved.c_str());
    note("turn %d phase %d", CurrentTurn, CurrentPhase);
    note("state %08x", board_hash());
}

// A point of the game window's client area inside the hex as the map view
// shows it now (the centre of the points that fall in it); 0 when the hex
// is not in view.
int point_in_hex(int hex, int *x, int *y)
{
    long sx = 0, sy = 0, n = 0;
    for (int py = gMapViewY + 2; py < gMapViewY + gMapViewH - 2; py += 2)
        for (int px = gMapViewX + 2; px < gMapViewX + gMapViewW - 2; px += 2) {
            int c = -1, r = -1;
            if (screen_to_map_hex(px, py, &c, &r) && c * 100 + r == hex) {
                sx += px;
                sy += py;
                n++;
            }
        }
    if (n < 20)
        return 0;
    *x = (int)(sx / n);
    *y = (int)(sy / n);
    int c = -1, r = -1;
    return screen_to_map_hex(*x, *y, &c, &r) && c * 100 + r == hex;
}

// A unit of side 0 on the board and a free neighbouring hex it may enter.
int pick_move(int *unit, int *to, int in_view = 0)
{
    for (int u = 0; u < NumOfUnitsOnBoard; u++) {
        const BoardUnitRecord &r = s_unit_data[u];
        if (r.player != 0 || !is_board_hexnum(r.hexnum) || r.unit_type == 2)
            continue;
        BoardHexCell *from = board_cell_of_hex(r.hexnum);
        if (!from || from->num_units_stacked < 1 || from->unit_num[0] != u)
            continue;
        for (int dir = 0; dir < 6; dir++) {
            int col, row;
            if (!board_neighbour_xy(r.hexnum / 100, r.hexnum % 100, dir, &col, &row))
                continue;
            int hex = col * 100 + row;
            BoardHexCell *cell = board_cell_of_hex(hex);
            if (!cell || cell->num_units_stacked != 0 || !can_unit_enter_hex(u, hex))
                continue;
            int x, y;
            if (in_view && (!point_in_hex(r.hexnum, &x, &y) || !point_in_hex(hex, &x, &y)))
                continue;
            *unit = u;
            *to = hex;
            return 1;
        }
    }
    return 0;
}

int send_word(int type, int value)
{
    modem_packet_value = value;
    int result = transmit_packet(type);
    if (result)
        note("fail send %d %d", type, result);
    return result == 0;
}

void click_by_hex(int left, int hex)
{
    gRemoteClick = 1;
    gRemoteClickHex = hex;
    if (left)
        peer_click_in_hex(hex);
    else
        peer_select_in_hex(hex);
    gRemoteClick = 0;
    gRemoteClickHex = 0;
}

int run_master(int saved, const char *file)
{
    GameType = 4;
    if (!start_modem_game_with_file(saved ? MODEM_FILE_SAVED_GAME : 0, file, "")) {
        note("fail start");
        return 0;
    }
    note_started();

    int unit, to;
    if (!pick_move(&unit, &to)) {
        note("fail no move");
        return 0;
    }
    int from = s_unit_data[unit].hexnum;
    // The board's map clicks: the unit's hex, then the target. Each goes
    // to the peer first and then through the board's click handler as a
    // click by hex (which sends nothing itself).
    if (!send_word(SELECT_SOURCE_HEX, from))
        return 0;
    click_by_hex(0, from);
    if (!send_word(SELECT_DEST_HEX, to))
        return 0;
    click_by_hex(1, to);
    note("move %d from %d to %d now %d", unit, from, to, s_unit_data[unit].hexnum);

    enter_chat_mode(1);
    if (!gChatOn || !gChatWindow) {
        note("fail chat open");
        return 0;
    }
    note("chat open");
    send_chat_text(kChatText);
    pump(1500, [] { return 0; });
    chat_menu_command(1);
    note("chat closed %d", gChatOn);

    int answer = game_message(QUESTION_ID, 3, MB_YESNO, "Question", "%s", "Fall back to the ridge?");
    note("answer %d", answer);

    if (!send_word(GAME_OVER_PACKET, 0))
        return 0;
    CurrentTurn = ScenarioData.last_turn;
    peer_end_battle();
    note("battle ended");
    note_state();
    pump(3000, [] { return 0; });
    transmit_packet(DISCONNECT_PACKET);
    return 1;
}

int run_slave()
{
    // The game start runs inside the idle poll when the master's file comes.
    if (!pump(240000, [] { return modem_game && AutoPlay == 1 && NumOfUnitsOnBoard > 0; })) {
        note("fail start");
        return 0;
    }
    note_started();
    if (!pump(120000, [] { return gChatOn != 0; })) {
        note("fail chat open");
        return 0;
    }
    note("chat open");
    if (!pump(120000, [] { return gChatOn == 0; })) {
        note("fail chat close");
        return 0;
    }
    note("chat text %s", gChatRemoteText);
    note("chat closed %d", gChatOn);
    int answer = game_message(QUESTION_ID, 3, MB_YESNO, "Question", "%s", "Fall back to the ridge?");
    note("answer %d", answer);
    if (!pump(120000, [] { return CurrentTurn == ScenarioData.last_turn && CurrentPhase == 983; })) {
        note("fail game over");
        return 0;
    }
    note("battle ended");
    note_state();
    if (!pump(60000, [] { return modem_game == 0; })) {
        note("fail disconnect");
        return 0;
    }
    note("disconnect");
    return 1;
}

void set_up_game_folder();

int unit_named(const char *name)
{
    for (int u = 0; u < NumOfUnitsOnBoard; u++)
        if (strcmp(s_unit_data[u].name, name) == 0)
            return u;
    return -1;
}

int hex_free(int hex)
{
    BoardHexCell *cell = board_cell_of_hex(hex);
    return cell && cell->num_units_stacked == 0;
}

// Moves a unit to a hex the way the board's placement stacks it.
void place_unit(int unit, int hex)
{
    BoardUnitRecord &r = s_unit_data[unit];
    int slot = find_unit_in_hex_board(unit, r.arrx, r.arry);
    if (slot >= 0)
        remove_unit_from_hex_board(unit, slot, r.arrx, r.arry, 0);
    r.arrx = hex / 100;
    r.arry = hex % 100;
    r.hexnum = hex;
    push_unit_on_hex_board(unit, r.arrx, r.arry);
}

// A free neighbour of the hex that the unit may enter, other than skip; in
// the view unless any.
int free_neighbour(int unit, int hex, int skip, int any = 0)
{
    for (int dir = 0; dir < 6; dir++) {
        int col, row;
        if (!board_neighbour_xy(hex / 100, hex % 100, dir, &col, &row))
            continue;
        int h = col * 100 + row;
        int x, y;
        if (h != skip && hex_free(h) && can_unit_enter_hex(unit, h) == 1 && (any || point_in_hex(h, &x, &y)))
            return h;
    }
    return -1;
}

// The sample battle with the armies in touch, saved: Hale's Battery in range
// of the Union battery's stack, a routed brigade beside it to rally, and the
// Confederate corps commander in the map's corner beside a brigade, with the
// side's request to reassign commanders set (the commander displaced a
// brigadier, whom the reassignment gives back to the cavalry). Prints what
// it placed.
int write_contact_game(const char *scenario, const char *save)
{
    set_up_game_folder();
    set_game_option_defaults();
    GameType = 4;
    HexWorldMode = 0;
    init_view_defaults();
    if (!peer_start_loaded_battle(scenario))
        return 1;
    int battery = unit_named("Hale's Battery"), target = unit_named("Battery B, 1st Ohio");
    int escort = unit_named("11th Ohio");
    int routed = unit_named("9th Alabama"), cavalry = unit_named("3rd Virginia Cavalry");
    int brigade = unit_named("7th Alabama");
    if (battery < 0 || target < 0 || escort < 0 || routed < 0 || cavalry < 0 || brigade < 0) {
        fprintf(stderr, "a unit of the sample battle is missing\n");
        return 1;
    }
    // The Union battery and its brigade come forward into the view the game
    // opens on.
    int x, y, target_hex = -1;
    for (int col = 22; col <= 24 && target_hex < 0; col++)
        for (int row = 23; row <= 25 && target_hex < 0; row++) {
        int h = col * 100 + row;
        if (!hex_free(h) || !point_in_hex(h, &x, &y))
            continue;
        place_unit(escort, h);
        if (can_unit_enter_hex(target, h) == 1) {
            place_unit(target, h);
            target_hex = h;
        }
        }
    if (target_hex < 0) {
        fprintf(stderr, "no hex for the Union battery\n");
        return 1;
    }
    int placed = -1;
    for (int d = 6; d >= 3 && placed < 0; d--)
        for (int h = 0; h < 5000 && placed < 0; h++) {
            if (!is_board_hexnum(h) || !hex_free(h) || board_hex_distance(h, target_hex) != d ||
                can_unit_enter_hex(battery, h) != 1 || !point_in_hex(h, &x, &y))
                continue;
            int from = s_unit_data[battery].hexnum;
            place_unit(battery, h);
            spot_units_for_side(0, 0, 0);
            const BoardHexCell *cell = board_cell_of_hex(target_hex);
            CurrentUnit = battery;
            if (hex_in_unit_range(battery, target_hex, 1) && artillery_can_fire_at_hex(battery, target_hex) &&
                (s_unit_data[cell->unit_num[0]].spotted & SPOTTED_BIT) &&
                can_we_attack_this_hex(battery, target_hex, 0, nullptr) == 0)
                placed = h;
            else
                place_unit(battery, from);
        }
    if (placed < 0) {
        fprintf(stderr, "no hex in range of the Union battery\n");
        return 1;
    }
    int routed_hex = free_neighbour(routed, placed, -1);
    if (routed_hex < 0)
        return 1;
    place_unit(routed, routed_hex);
    // Low enough that rallying them costs army morale points.
    s_unit_data[routed].status |= US_FLEEING;
    s_unit_data[routed].morale = 20;
    int cost = get_rally_pts(routed);
    // The commander and the brigade it goes to, in the map's corner: the
    // commander box centres the view on the commander, which there leaves
    // the view at the corner whatever its size.
    int cavalry_hex = -1;
    for (int h = 101; h <= 303 && cavalry_hex < 0; h++)
        if (h % 100 >= 1 && h % 100 <= 3 && hex_free(h) && can_unit_enter_hex(cavalry, h) == 1)
            cavalry_hex = h;
    if (cavalry_hex < 0)
        return 1;
    place_unit(cavalry, cavalry_hex);
    int brigade_hex = -1;
    for (int dir = 0; dir < 6 && brigade_hex < 0; dir++) {
        int col, row;
        if (board_neighbour_xy(cavalry_hex / 100, cavalry_hex % 100, dir, &col, &row) && row >= 1 &&
            hex_free(col * 100 + row) && can_unit_enter_hex(brigade, col * 100 + row) == 1)
            brigade_hex = col * 100 + row;
    }
    if (brigade_hex < 0)
        return 1;
    place_unit(brigade, brigade_hex);
    // The commander took the cavalry from its own brigadier, whom a
    // reassignment gives back to it.
    int displaced = -1;
    for (int l = 0; l < num_of_leaders_in_db; l++)
        if (strcmp(leader_db_info[l].name, "Jonah Pell") == 0)
            displaced = l;
    int commander = s_unit_data[cavalry].leader;
    if (displaced < 0 || commander < 0 || commander >= num_of_leaders_in_db)
        return 1;
    leader_db_info[commander].successor_id = leader_db_info[displaced].leader_id;
    spot_units_for_side(0, 0, 0);
    spot_units_for_side(1, 0, 0);
    update_unit_icons_board();
    gReassignRequested0 = 1;
    CurrentUnit = battery;
    CurrentUnitHex = placed;
    printf("contact battery %d at %d, target %d at %d, routed %d at %d (rally %d of %d), commander %d at %d, "
           "brigade %d at %d\n",
           battery, placed, target, target_hex, routed, routed_hex, cost, (int)gArmyMoralePoints[0], cavalry,
           cavalry_hex, brigade, brigade_hex);
    return save_board_game(save) ? 0 : 1;
}

void print_point(const char *what, int unit, int hex)
{
    int x, y;
    if (point_in_hex(hex, &x, &y))
        printf("%s %d %d %d %d\n", what, unit, hex, x, y);
}

// The points the screen test clicks in a game started from the saved game:
// as the view stands after the start, and the commander's brigade as the
// view stands when the reassignment box centres it.
int pick_in_saved_game(const char *file)
{
    int unit, to;
    if (pick_move(&unit, &to, 1)) {
        int from = s_unit_data[unit].hexnum, fx, fy, tx, ty;
        point_in_hex(from, &fx, &fy);
        point_in_hex(to, &tx, &ty);
        printf("pick %d %d %d %d %d %d %d\n", unit, from, to, fx, fy, tx, ty);
    }
    int battery = unit_named("Hale's Battery"), target = unit_named("Battery B, 1st Ohio");
    int routed = unit_named("9th Alabama"), cavalry = unit_named("3rd Virginia Cavalry");
    int brigade = unit_named("7th Alabama");
    if (battery < 0 || target < 0 || routed < 0 || cavalry < 0 || brigade < 0)
        return 1;
    print_point("battery", battery, s_unit_data[battery].hexnum);
    print_point("target", target, s_unit_data[target].hexnum);
    print_point("routed", routed, s_unit_data[routed].hexnum);
    (void)file;
    // The view's extent as the map window sets it, then the box's centring.
    clamp_map_scroll();
    center_view_on_hex(s_unit_data[cavalry].hexnum);
    print_point("commander", cavalry, s_unit_data[cavalry].hexnum);
    print_point("brigade", brigade, s_unit_data[brigade].hexnum);
    return 0;
}

void set_up_game_folder()
{
    // The battle screen's sheets that the start of a battle reloads.
    static uint8_t parts[640 * 480], weapons[640 * 480], spare[640 * 480];
    if (!gScreenPartSheet)
        gScreenPartSheet = parts;
    if (!gWeaponPartSheet)
        gWeaponPartSheet = weapons;
    if (!gSpareScreenBuffer)
        gSpareScreenBuffer = spare;
    strcpy(GamePath, "D:\\game\\");
    CdRootPath[0] = 0;
    free_campaign_data();
    parse_campaign_data("D:\\game\\data.dat");
}

} // namespace

int main(int argc, char **argv)
{
    gMessageBoxHook = answer_box;
    gGameBoxHook = game_box_through_system_hook;
    gProgramEndHook = [](int) {};
    _mkdir("logs");
    command_line_no_modem_log = 0;
    if (argc == 4 && strcmp(argv[1], "save") == 0) {
        // A saved game of the battle for the transfer run.
        set_up_game_folder();
        GameType = 4;
        if (!peer_start_loaded_battle(argv[2]))
            return 1;
        return save_board_game(argv[3]) ? 0 : 1;
    }
    if (argc == 4 && strcmp(argv[1], "contact") == 0)
        return write_contact_game(argv[2], argv[3]);
    if (argc == 4 && strcmp(argv[1], "pick") == 0 && strcmp(argv[3], "saved") == 0) {
        // The game as the title's Load starts it in a modem game.
        set_up_game_folder();
        set_game_option_defaults();
        GameType = 4;
        init_view_defaults();
        modem_game = 1;
        gModemMaster = 1;
        LocalSide = 0;
        if (!peer_start_game_from_file(argv[2]))
            return 1;
        return pick_in_saved_game(argv[2]);
    }
    if (argc == 3 && strcmp(argv[1], "pick") == 0) {
        // The move that the screen test clicks on the real program: the
        // battle started as the game starts it, with the map view the
        // game's window has, and the points of both hexes in that view.
        set_up_game_folder();
        GameType = 4;
        HexWorldMode = 0;
        init_view_defaults();
        if (!peer_start_loaded_battle(argv[2]))
            return 1;
        int unit, to, fx, fy, tx, ty;
        if (!pick_move(&unit, &to, 1))
            return 1;
        int from = s_unit_data[unit].hexnum;
        point_in_hex(from, &fx, &fy);
        point_in_hex(to, &tx, &ty);
        printf("pick %d %d %d %d %d %d %d\n", unit, from, to, fx, fy, tx, ty);
        return 0;
    }
    if (argc < 5) {
        fprintf(stderr, "usage: modem_game_peer master|slave scenario|saved FILE RESULT_FILE\n");
        return 2;
    }
    int master = strcmp(argv[1], "master") == 0;
    int saved = strcmp(argv[2], "saved") == 0;
    result_file = fopen(argv[4], "w");
    if (!result_file)
        return 2;
    set_up_game_folder();
    gModemIdleHook = description_done;

    modem_new_game_reset();
    set_modem_config(0, 9600, "", master ? 0 : 1, 0, "AT&FZEV1T");
    if (open_modem_port_from_config() != 0) {
        note("fail open");
        return 1;
    }
    int result = establish_modem_link(master, 120000);
    if (result != 0) {
        note("fail link %d", result);
        return 1;
    }
    note("link %s", gPeerVersionText);

    int ok = master ? run_master(saved, argv[3]) : run_slave();
    if (modem_port)
        close_modem_port();
    note(ok ? "done" : "stopped");
    fclose(result_file);
    return ok ? 0 : 1;
}
