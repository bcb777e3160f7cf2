// One machine of the two-machine game test: opens COM1 through the real
// serial backend, brings the link up and plays the start of a board battle
// with the other machine through the game's own modem routines.
//
//   modem_game_peer master|slave scenario|saved GAME_FILE RESULT_FILE
//   modem_game_peer save GAME_FILE SAVE_FILE      (writes a saved game)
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
#include "board/move_area.h"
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
#include "screens/map_clicks.h"
#include "shell/config.h"
#include "shell/errors.h"
#include "shell/game_messages.h"
#include "shell/game_state.h"
#include "shell/mouse.h"
#include "shell/phases.h"
#include "shell/random.h"
#include "shell/screen_buffers.h"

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
