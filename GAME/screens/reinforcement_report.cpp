// The reinforcements report. In a hex-world battle the arrivals come from
// the hex-world tables alone (the overview window beside the report marks
// them); the board model's overview copy and reinforcement areas are read
// only in a board battle.
#include "screens/reinforcement_report.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "board/board_tables.h"
#include "data/battle_info.h"
#include "data/calendar.h"
#include "data/text_tables.h"
#include "data/turn_time.h"
#include "data/unit_tables.h"
#include "screens/generic_window.h"
#include "screens/overview_windows.h"
#include "screens/screen_controls.h"
#include "screens/screen_windows.h"
#include "screens/battle_pictures.h"
#include "screens/saved_overview.h"
#include "screens/screen_services.h"
#include "board/turn_sequence.h"
#include "screens/title_screen.h"
#include "screens/ui_messages.h"
#include "shell/program_state.h"
#include "TOLV/tolv_services.h"
#include "shell/fonts.h"
#include "shell/game_state.h"
#include "shell/mouse.h"
#include "shell/phases.h"
#include "shell/sound.h"
#include "shell/sprites.h"
#include "shell/surfaces.h"
#include "shell/window_helpers.h"

// How many turns after CurrentTurn the listed arrivals are due. Button 889 stops lowering it at 0,
// and 890 stops raising it at latest_reinforcement_offset.
int gReinfOffset;
// What the next paint passes as page command: -1 starts at the first page, 0 draws the current
// page again.
int gReinfPageCommand = -1;
// First and last shown are indexes into the sorted list of arrivals, not unit numbers.
int gReinfFirstShown, gReinfLastShown = -1, gReinfPage, gReinfMorePages;
static int report_area;

static const char *const kMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                        "July",    "August",   "September", "October", "November", "December"};

static const char *month_name(int m) { return m >= 0 && m < 12 ? kMonths[m] : ""; }

static const char *slot_text(int slot)
{
    if (gNumTurnSlots <= 0)
        return "";
    // Wraps both ways: with 10 slots, 12 becomes 2, and -3 stays -3 after the remainder and
    // becomes 7.
    slot %= gNumTurnSlots;
    if (slot < 0)
        slot += gNumTurnSlots;
    return gTurnTimeTable[slot].time_text;
}

// Fills out with at most room units of the side due on exactly that turn, sorted by unit type, and
// returns how many there are.
int collect_reinforcement_entries(int side, int turn, ReinfEntry *out, int room)
{
    int n = 0;
    if (!gUnitDataTable)
        return 0;
    for (int u = 0; u < gNumUnits && n < room; u++) {
        const UnitDataRecord &r = gUnitDataTable[u];
        // arrival_turn 0 means already on the map, so those units are left out even when turn
        // itself is 0.
        if (r.side == side && r.arrival_turn != 0 && r.arrival_turn == turn)
            out[n++] = {u, r.arrival_turn, r.unittype_id};
    }
    // Stable, so that units of one type keep their table order.
    for (int i = 1; i < n; i++)
        for (int j = i; j > 0 && out[j - 1].unittype_id > out[j].unittype_id; j--) {
            ReinfEntry t = out[j];
            out[j] = out[j - 1];
            out[j - 1] = t;
        }
    return n;
}

// The furthest arrival still ahead, in turns: on turn 4, arrivals on turns 6 and 9 give 5. Past
// arrivals give negative differences and do not count, so with nothing ahead the answer is 0.
int latest_reinforcement_offset(int side)
{
    int most = 0;
    if (!gUnitDataTable)
        return 0;
    for (int u = 0; u < gNumUnits; u++) {
        const UnitDataRecord &r = gUnitDataTable[u];
        if (r.side == side && r.arrival_turn != 0 && r.arrival_turn - CurrentTurn > most)
            most = r.arrival_turn - CurrentTurn;
    }
    return most;
}

static const char *unit_type_name(int type_id)
{
    for (int i = 0; gUnitTypeTable && i < gNumUnitTypes; i++)
        if (gUnitTypeTable[i].id == type_id)
            return gUnitTypeTable[i].name;
    return "";
}

// The board's overview picture (colour 0 transparent) and the board
// battle's area on it: its hexes as squares.
static void draw_board_area(uint8_t *buffer, int area)
{
    if (const uint8_t *copy = get_overview_picture_copy())
        for (int y = 0; y < REINF_OVERVIEW_SIZE; y++)
            for (int x = 0; x < REINF_OVERVIEW_SIZE; x++) {
                uint8_t c = copy[y * REINF_OVERVIEW_SIZE + x];
                if (c)
                    buffer[(REINF_OVERVIEW_Y + y) * 640 + REINF_OVERVIEW_X + x] = c;
            }
    // An area number outside the table leaves just the picture without any squares.
    if (area < 0 || area >= MAX_REINF_AREAS || area >= NumOfReinfAreas)
        return;
    const ReinfAreaRecord &a = ReinfAreas[area];
    // Limits the count to what the record's array can hold.
    int n = a.num_hexes < 0 ? 0 : a.num_hexes > MAX_REINF_HEXES ? MAX_REINF_HEXES : a.num_hexes;
    for (int i = 0; i < n; i++) {
        if (a.hexes[i] < 0)
            continue;
        int x, y;
        hex_to_overview_pixel(a.hexes[i], &x, &y, 0, 0);
        // Stopping at 97 keeps x + 2 at 99 or less, within the 100-pixel picture.
        x = x < 0 ? 0 : x > 97 ? 97 : x;
        y = y < 0 ? 0 : y > 97 ? 97 : y;
        fill_rect_clipped(buffer, REINF_OVERVIEW_X + x, REINF_OVERVIEW_Y + y, REINF_OVERVIEW_X + x + 2,
                          REINF_OVERVIEW_Y + y + 2, 63, nullptr);
    }
}

void draw_reinforcement_report(uint8_t *buffer, int page_command, int side, int area)
{
    if (!buffer)
        return;
    int turn = CurrentTurn + gReinfOffset;
    // Sent, not posted, so the overview window has the same side's arrivals for the same turn
    // marked before the report is drawn.
    if (hwndOverview && IsWindow(hwndOverview))
        SendMessageA(hwndOverview, UM_OVERVIEW_MARK, (WPARAM)side, (LPARAM)turn);
    if (HexWorldMode != 1)
        draw_board_area(buffer, area);
    char line[256];
    TurnDate now, then;
    turn_to_date(&now, CurrentTurn);
    turn_to_date(&then, turn);
    // Days and months count from 0 and years from 1861, so day 0 of month 0 in year 2 reads
    // January 1, 1863.
    snprintf(line, sizeof line, "Current Time:  %s %d, %d  %s", month_name(now.month), now.day + 1,
             1861 + now.year, slot_text(now.time_slot));
    draw_text(line, gReinforcementFont, buffer, 67, 34, nullptr, 0);
    draw_text("Unit type", gReinforcementFont, buffer, 67, 64, nullptr, 0);
    draw_text("Unit name", gReinforcementFont, buffer, 190, 64, nullptr, 0);
    draw_text("men", gReinforcementFont, buffer, 350, 64, nullptr, 0);
    // Each turn ahead moves one time slot on; slot_text wraps the sum when it passes the last
    // slot.
    snprintf(line, sizeof line, "Select Reinforcement Arrival Time:\n%s %d, %s", month_name(then.month),
             then.day + 1, slot_text(now.time_slot + gReinfOffset));
    ClipRect box = {440, 75, 620, 320};
    draw_wrapped_text(-1, line, gReinforcementFont, buffer, &box, 1, 0);

    // Room for every unit, and at least one entry so that data() points at real storage.
    std::vector<ReinfEntry> entries(gNumUnits > 0 ? (size_t)gNumUnits : 1);
    int n = collect_reinforcement_entries(side, turn, entries.data(), (int)entries.size());
    // Leaves the paging values as they were; the next command -1 resets them.
    if (n == 0)
        return;
    int start;
    // 870 turns to the next page and 869 to the one before. When there is none, they return before
    // any row is drawn and change nothing, so the caller's next paint with command 0 shows the
    // same page.
    switch (page_command) {
    case -1:
        start = 0;
        gReinfPage = 0;
        gReinfMorePages = 0;
        break;
    case 870:
        if (!gReinfMorePages || gReinfLastShown + 1 >= n)
            return;
        start = gReinfLastShown + 1;
        gReinfPage++;
        break;
    case 869:
        if (gReinfPage <= 0)
            return;
        // Goes back a full page from the first row shown, but not past the top of the list.
        start = gReinfFirstShown - REINF_ROWS_PER_PAGE;
        if (start < 0)
            start = 0;
        gReinfPage--;
        break;
    default:
        // The list may have become shorter than the remembered first row; it then starts from the
        // top.
        start = gReinfFirstShown < n ? gReinfFirstShown : 0;
        break;
    }
    int step = get_font_height(gReportFont) + 5;
    int rows = 0;
    for (int i = start; i < n && rows < REINF_ROWS_PER_PAGE; i++, rows++) {
        const UnitDataRecord &u = gUnitDataTable[entries[i].unit];
        // With a font height of 15 the step is 20, and the rows stand at 80, 100, 120 and so on.
        int y = 80 + step * rows;
        draw_text(unit_type_name(entries[i].unittype_id), gReportFont, buffer, 67, y, nullptr, 0);
        // Cuts long names at x 325, before the men column at 350.
        ClipRect name = {190, y, 325, y + 20};
        draw_text(u.name, gReportFont, buffer, 190, y, &name, 0);
        snprintf(line, sizeof line, "%d", (int)u.men);
        draw_text(line, gReportFont, buffer, 350, y, nullptr, 0);
        // Command 870 continues from the entry after this one.
        gReinfLastShown = i;
    }
    gReinfFirstShown = start;
    // A full page switches the page buttons on, and they stay on over a shorter last page until
    // command -1 clears the flag.
    if (rows == REINF_ROWS_PER_PAGE)
        gReinfMorePages = 1;
    if (gReinfMorePages && gNumInGameButtons > 28) {
        PutSprite(26, gInGameButtonSprites, buffer, 36, 48, nullptr, __FILE_NAME__, __LINE__);
        PutSprite(28, gInGameButtonSprites, buffer, 36, 356, nullptr, __FILE_NAME__, __LINE__);
    }
}

static void leave_report()
{
    if (gReportFromCommandTent) {
        gReportFromCommandTent = 0;
        change_phase(PHASE_COMMAND_TENT);
    } else if (game_in_progress) {
        resume_game_in_progress();
    }
}

static void press(int down, int up, int x, int y, int id)
{
    // Without the sprites there is no animation, but the click still takes effect.
    if (gNumInGameButtons > down && gNumInGameButtons > up)
        animate_button_press(down, up, gInGameButtonSprites, x, y, id, -1);
}

static void report_click(HWND window, int x, int y)
{
    int index;
    int id = find_mouse_click_area(x, y, window, &index);
    if (id < 869 || id > 890)
        return;
    switch (id) {
    case 869:
    case 870:
        if (!gReinfMorePages)
            return;
        play_sound_effect(3, 1);
        if (id == 869)
            press(27, 26, 36, 48, id);
        else
            press(29, 28, 36, 356, id);
        // The page moves now; the paint then draws the page it reached, or
        // the same page when there is none further.
        draw_reinforcement_report(gScreenBuffer, id, CurrentPlayer, report_area);
        // WM_PAINT sets gReinfPageCommand to 0 after drawing, so this repaint starts from the new
        // gReinfFirstShown and does not turn the page a second time.
        InvalidateRect(window, nullptr, FALSE);
        return;
    case 871:
        play_sound_effect(3, 1);
        leave_report();
        return;
    case 889:
        play_sound_effect(3, 1);
        press(31, 30, 486, 150, id);
        // Another arrival turn means another list, so paging starts over.
        gReinfPageCommand = -1;
        if (gReinfOffset > 0)
            gReinfOffset--;
        InvalidateRect(window, nullptr, FALSE);
        return;
    case 890: {
        play_sound_effect(3, 1);
        press(33, 32, 538, 150, id);
        gReinfPageCommand = -1;
        // Asked on each click, so the limit follows the current player and turn.
        int most = latest_reinforcement_offset(CurrentPlayer);
        if (gReinfOffset + 1 <= most)
            gReinfOffset++;
        InvalidateRect(window, nullptr, FALSE);
        return;
    }
    default:
        return;
    }
}

LRESULT CALLBACK reinforcement_report_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_CREATE:
        if (MenuBarShown)
            set_menu_bar(0, -1);
        load_screen_picture("reinfrpt.lbm", gBackdropBuffer, 1);
        black_screen(window);
        gReinfPageCommand = -1;
        report_area = CurrentPlayer == 1 ? 5 : 0;
        apply_screen_palette();
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(window, &ps);
        if (!ShuttingDown && gScreenBuffer) {
            // Restoring the backdrop first removes the text of the last drawing, which would
            // otherwise show under the new rows.
            copy_backdrop_to_screen();
            draw_reinforcement_report(gScreenBuffer, gReinfPageCommand, CurrentPlayer, report_area);
            if (gNumInGameButtons > 32) {
                PutSprite(30, gInGameButtonSprites, gScreenBuffer, 486, 150, nullptr, __FILE_NAME__, __LINE__);
                PutSprite(32, gInGameButtonSprites, gScreenBuffer, 538, 150, nullptr, __FILE_NAME__, __LINE__);
            }
            // Later repaints, such as after the window was covered, then keep the page; with -1
            // left here they would jump back to the first.
            gReinfPageCommand = 0;
            show_screen_frame();
        }
        EndPaint(window, &ps);
        return 0;
    }
    case WM_DESTROY:
        screen_destroyed();
        return 0;
    case WM_NCHITTEST:
    case WM_MOUSEMOVE:
        return mouse_window_hook(window, message, wparam, lparam);
    case WM_ERASEBKGND:
        return 1;
    case WM_LBUTTONDOWN:
        report_click(window, (int)(short)LOWORD(lparam), (int)(short)HIWORD(lparam));
        return 0;
    default:
        return DefWindowProcA(window, message, wparam, lparam);
    }
}
