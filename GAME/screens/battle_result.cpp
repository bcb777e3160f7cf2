// The battle result and the casualty report.
#include "screens/battle_result.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "data/battle_info.h"
#include "data/battle_stats.h"
#include "data/between_battles.h"
#include "data/campaign_database.h"
#include "data/campaign_files.h"
#include "data/calendar.h"
#include "data/save_sets.h"
#include "data/scenario_info.h"
#include "data/turn_time.h"
#include "data/world_grid.h"
#include "modem/modem_game.h"
#include "modem/modem_packet.h"
#include "modem/modem_session.h"
#include "rules/hex_occupancy.h"
#include "screens/generic_window.h"
#include "screens/map_hex_services.h"
#include "screens/battle_pictures.h"
#include "screens/saved_overview.h"
#include "screens/screen_services.h"
#include "board/turn_sequence.h"
#include "shell/mouse.h"
#include "screens/title_screen.h"
#include "shell/program_state.h"
#include "TOLV/tolv_services.h"
#include "shell/fonts.h"
#include "shell/game_messages.h"
#include "shell/game_state.h"
#include "shell/message_texts.h"
#include "shell/mouse_cursor_mode.h"
#include "shell/phases.h"
#include "shell/sound.h"
#include "shell/surfaces.h"
#include "shell/window_helpers.h"

// Settles a finished battle once, shows its figures in two full-screen windows and, in a campaign,
// moves on to the next battle. Opening the result window works out the level and keeps it in
// gResultLevel; the first click turns the statistics on, and the next one leaves through the
// campaign step or the closing phase. Both windows draw through paint_report and
// draw_battle_statistics, where level 0 selects the casualty report. Drawing a result also stores
// gVictoryLevel, which the campaign step needs to find the next battle, so the statistics have to
// come before that step.
int gResultLevel;
int gResultStatisticsShown;

static const char *const kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                            "July",    "August",   "September", "October", "November", "December"};

int battle_last_turn()
{
    return date_to_turn(gBattleInfo.first_date, gBattleInfo.last_date);
}

// lround takes halves away from zero: a tally of 10 becomes 13 with the factor 1.25 and 8 with
// 0.75.
static int scaled_tally(int value, double factor)
{
    return (int)lround(value * factor);
}

// Changes the shared tallies as well as returning the level: a second call would add the supply
// and the campaign totals again. Repaints therefore use the kept gResultLevel.
int compute_battle_victory_level()
{
    // Points below 1 count as 1. This keeps the division valid and gives a battle of 0 to 0 the
    // ratio 1 and level 3.
    int a = gBattleStats.victory_pts[0] < 1 ? 1 : gBattleStats.victory_pts[0];
    int b = gBattleStats.victory_pts[1] < 1 ? 1 : gBattleStats.victory_pts[1];
    double r = (double)a / (double)b;
    // The ratio is side 0 to side 1, so low levels favour side 0. 300 to 100 gives 3.0 and level
    // 2; exactly 4.0 is still level 2, and exactly 0.5 is still level 3.
    int level = r > 4.0 ? 1 : r > 2.0 ? 2 : r >= 0.5 ? 3 : r >= 0.25 ? 4 : 5;
    int last = battle_last_turn();
    // An early end moves the level one step towards the side found with units, but not past 1 or
    // 5. With a last turn of 20 this applies up to turn 18.
    if (CurrentTurn < last - 1) {
        int32_t *w = gBattleStats.weapons_captured;
        if (side_has_units(0)) {
            if (level > 1)
                level--;
            w[0] = scaled_tally(w[0], 1.25);
            w[1] = scaled_tally(w[1], 0.75);
        } else if (side_has_units(1)) {
            if (level < 5)
                level++;
            w[1] = scaled_tally(w[1], 1.25);
            w[0] = scaled_tally(w[0], 0.75);
        }
    }
    for (int s = 0; s < 2; s++)
        gBattleStats.weapons_captured[s] += gBattleInfo.supply[s];
    if (CampaignGame == 1) {
        for (int s = 0; s < 2; s++) {
            CampaignKilled[s] += gBattleStats.men_killed[s];
            CampaignWounded[s] += gBattleStats.men_wounded[s];
            CampaignVPs[s] += gBattleStats.victory_pts[s];
        }
        set_battle_result_level(level);
    }
    return level;
}

// The texts are mirrored by HumanSide: level 1 gives text 240 to side 0 and 507 to side 1, and
// level 5 the reverse.
const char *victory_level_name(int level)
{
    switch (level) {
    case 1: return message_text(HumanSide == 0 ? 240 : 507);
    case 2: return message_text(HumanSide == 0 ? 238 : 506);
    case 4: return message_text(HumanSide == 1 ? 238 : 506);
    case 5: return message_text(HumanSide == 1 ? 240 : 507);
    default: return "";
    }
}

// A hex counts for its owner with the owner's own value: one held by side 1 with the values 5 and
// 10 adds 10 for side 1 and nothing for side 0.
int controlled_vp_value(int side)
{
    if (side != 0 && side != 1)
        return 0;
    int sum = 0;
    // The scan stops at the smaller of the map and the array, so no index passes the end of
    // gWorld.
    int cols = gMapDesc.xsize < WORLD_COLS ? gMapDesc.xsize : WORLD_COLS;
    int rows = gMapDesc.ysize < WORLD_ROWS ? gMapDesc.ysize : WORLD_ROWS;
    for (int x = 0; x < cols; x++)
        for (int y = 0; y < rows; y++) {
            const WorldHexCell &c = gWorld[x][y];
            if (c.vp_value[0] + c.vp_value[1] <= 0)
                continue;
            // Supply sources are left out even when they carry points.
            if (c.supply_source[0] || c.supply_source[1])
                continue;
            if (c.owner_side == side)
                sum += c.vp_value[side];
        }
    return sum;
}

static void draw_number_at(uint8_t *buffer, const FontRecord *font, int x, int y, int value)
{
    // Holds the longest 32-bit number, 11 characters with its sign, and the ending zero.
    char text[16];
    snprintf(text, sizeof text, "%d", value);
    draw_text(text, font, buffer, x, y, nullptr, 0);
}

void draw_battle_statistics(uint8_t *buffer, int level)
{
    if (!buffer)
        return;
    int result_screen = level != 0;
    if (result_screen) {
        // Track 11 is for a draw. After that, a win of the human side gives 8 for side 0 and 7 for
        // side 1, a loss 10 and 9.
        int music = level == 3 ? 11 : HumanSide == 1 ? (level < 4 ? 9 : 7) : (level > 2 ? 10 : 8);
        play_music(music);
    }
    const FontRecord *heads = result_screen ? gListFont : gCampaignFont;
    const FontRecord *rows = result_screen ? gListFont : gReportFont;
    draw_text(message_text(221), heads, buffer, 392, 100, nullptr, 0);
    draw_text(message_text(222), heads, buffer, 446, 100, nullptr, 0);
    const BattleStats &s = gBattleStats;
    // Pairs a text number with the values of side 0 and side 1. The ten rows are drawn 20 pixels
    // apart from 130 to 310, clear of the lines at 350 and 380.
    struct Row {
        int text;
        int values[2];
    } table[10] = {
        {223, {s.men_killed[0], s.men_killed[1]}},
        {224, {s.men_wounded[0], s.men_wounded[1]}},
        {225, {s.ldrs_killed[0], s.ldrs_killed[1]}},
        {405, {s.ldrs_wounded[0], s.ldrs_wounded[1]}},
        {226, {s.men_deserted[0], s.men_deserted[1]}},
        {227, {s.men_surrendered[0], s.men_surrendered[1]}},
        {228, {s.supply_captured[0], s.supply_captured[1]}},
        {229, {s.weapons_captured[0], s.weapons_captured[1]}},
        {495, {s.pts_from_VPs[0], s.pts_from_VPs[1]}},
        {230, {s.victory_pts[0], s.victory_pts[1]}},
    };
    // The casualty report shows in row 8 the value of the hexes held at this moment, under text
    // 480, in place of pts_from_VPs.
    if (!result_screen) {
        table[8].text = 480;
        table[8].values[0] = controlled_vp_value(0);
        table[8].values[1] = controlled_vp_value(1);
    }
    for (int i = 0; i < 10; i++) {
        int y = 130 + 20 * i;
        draw_text(message_text(table[i].text), rows, buffer, 200, y, nullptr, 0);
        draw_number_at(buffer, rows, 410, y, table[i].values[0]);
        draw_number_at(buffer, rows, 460, y, table[i].values[1]);
    }
    char line[256];
    if (!result_screen) {
        int last = battle_last_turn();
        // Text 231 is itself the format and has to take two integers, the current turn first. Text
        // 232 below takes two strings in the same way.
        snprintf(line, sizeof line, message_text(231), CurrentTurn, last);
        draw_text(line, gCampaignFont, buffer, 200, 350, nullptr, 0);
        TurnDate date;
        turn_to_date(&date, last);
        // A slot outside the table gives an empty string instead of a read past its end; the month
        // is guarded likewise.
        const char *time_text = date.time_slot >= 0 && date.time_slot < gNumTurnSlots
                                  ? gTurnTimeTable[date.time_slot].time_text : "";
        char date_text[64];
        // Month, day and year all count from zero: month 6, day 0, year 2 reads July 1, 1863.
        snprintf(date_text, sizeof date_text, "%s %d, %d",
                 date.month >= 0 && date.month < 12 ? kMonthNames[date.month] : "", date.day + 1,
                 1861 + date.year);
        snprintf(line, sizeof line, message_text(232), time_text, date_text);
        draw_text(line, gCampaignFont, buffer, 200, 380, nullptr, 0);
        return;
    }
    // A draw has no level name, so its text stands alone; texts 234 and 235 are formats that take
    // the name as one string.
    if (level == 3)
        snprintf(line, sizeof line, "%s", message_text(233));
    else
        snprintf(line, sizeof line, message_text(HumanSide == 1 ? 235 : 234), victory_level_name(level));
    draw_text(line, gListFont, buffer, 200, 350, nullptr, 0);
    // Reached only for a result: the casualty report has returned above and leaves the value
    // untouched.
    gVictoryLevel = level;
}

// The battle number and name go into gCampaign before the next battle is looked up, and the phase
// changes last, when the names and reports are ready.
void step_campaign_after_result()
{
    CampaignBattleNum++;
    gCampaign.curr_battle = CampaignBattleNum;
    // The flow file names its battles by file name: the shown name would
    // never be found there.
    snprintf(gCampaign.curr_battle_name, sizeof gCampaign.curr_battle_name, "%s", gBattleInfo.filename);
    char next[NEXT_BATTLE_NAME_SIZE] = "";
    int narrative = NO_NARRATIVE;
    find_next_battle(gVictoryLevel, next, sizeof next, &narrative);
    if (narrative != NO_NARRATIVE)
        game_message(102, 0, 0, "", "%s", read_campaign_text(campaign_flow_file_name(), narrative));
    choose_next_battle_name(next);
    // At the end of the campaign the units and hospital reports are not brought up to date.
    if (is_campaign_end_marker(gNextBattleName)) {
        change_phase(PHASE_END_OF_CAMPAIGN);
        return;
    }
    char chosen[NEXT_BATTLE_NAME_SIZE];
    // The word goes through a buffer of its own, because snprintf must not copy gNextBattleName
    // onto itself.
    pick_next_battle_word(gNextBattleName, chosen, sizeof chosen);
    snprintf(gNextBattleName, sizeof gNextBattleName, "%s", chosen);
    update_orgs_from_units();
    write_hospital_reports();
    change_phase(PHASE_HOSPITAL_REPORT);
}

// Hiding a bar that is not shown would only redraw the battle screen.
static void hide_menu_bar()
{
    if (MenuBarShown)
        set_menu_bar(0, -1);
}

// BeginPaint and EndPaint run even while shutting down: without them the window stays marked for
// painting and WM_PAINT keeps coming. Level -1 shows the picture alone.
static void paint_report(HWND window, int level)
{
    PAINTSTRUCT ps;
    BeginPaint(window, &ps);
    if (!ShuttingDown && gScreenBuffer) {
        copy_backdrop_to_screen();
        if (level >= 0)
            draw_battle_statistics(gScreenBuffer, level);
        show_screen_frame();
    }
    EndPaint(window, &ps);
}

static const char *result_picture()
{
    return HumanSide == 1 ? "unonwin.lbm" : "rebwin.lbm";
}

LRESULT CALLBACK battle_result_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_CREATE:
        gMouseCursorMode = 7;
        gSaveContinuesToResult = 0;
        gResultStatisticsShown = 0;
        gResultLevel = compute_battle_victory_level();
        gScreenCursorShape = HumanSide == 1 ? 29 : 25;
        hide_menu_bar();
        load_screen_picture(result_picture(), gBackdropBuffer, 1);
        black_screen(window);
        apply_screen_palette();
        return 0;
    case WM_PAINT:
        paint_report(window, gResultStatisticsShown ? gResultLevel : -1);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_DESTROY:
        screen_destroyed();
        return 0;
    case WM_NCHITTEST:
    case WM_MOUSEMOVE:
        return mouse_window_hook(window, message, wparam, lparam);
    case WM_LBUTTONDOWN:
        if (!gResultStatisticsShown) {
            load_screen_picture(result_picture(), gBackdropBuffer, 0);
            gResultStatisticsShown = 1;
            InvalidateRect(window, nullptr, FALSE);
            return 0;
        }
        // In a campaign the next phase is set by step_campaign_after_result; the closing phase
        // below is for the other games.
        if (CampaignGame == 1) {
            gMouseCursorMode = 0;
            step_campaign_after_result();
            return 0;
        }
        // The packet goes before end_modem_game, while the link is still there to carry it.
        if (gModemLinkActive) {
            // The peer is told that the battle is over here.
            transmit_packet(DISCONNECT_PACKET);
            end_modem_game();
        }
        gSlideSequence = 0;
        gSlideIndex = 0;
        GameType = -1;
        change_phase(PHASE_CLOSING);
        gMouseCursorMode = 0;
        return 0;
    default:
        return DefWindowProcA(window, message, wparam, lparam);
    }
}

LRESULT CALLBACK casualty_report_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_CREATE:
        hide_menu_bar();
        load_screen_picture("gameover.lbm", gBackdropBuffer, 1);
        black_screen(window);
        apply_screen_palette();
        return 0;
    case WM_PAINT:
        paint_report(window, 0);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_DESTROY:
        screen_destroyed();
        return 0;
    case WM_NCHITTEST:
    case WM_MOUSEMOVE:
        return mouse_window_hook(window, message, wparam, lparam);
    case WM_LBUTTONDOWN:
        // The flag is cleared on use, so it counts for one visit. With neither the flag nor a game
        // in progress a click changes nothing and the report stays open.
        if (gReportFromCommandTent) {
            gReportFromCommandTent = 0;
            change_phase(PHASE_COMMAND_TENT);
        } else if (game_in_progress) {
            resume_game_in_progress();
        }
        return 0;
    default:
        return DefWindowProcA(window, message, wparam, lparam);
    }
}
