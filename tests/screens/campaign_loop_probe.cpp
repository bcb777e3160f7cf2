// The sample campaign played through its screens in the game's own windows,
// by posted mouse messages: title, campaign selection, introduction,
// description, the first battle, the command tent and its reports, the
// battle's end (by the phase switch), battle result, hospital report,
// weapon purchase (a sale and a purchase), the next battle's description and
// battle, and the campaign result back to the title. At each screen it
// prints "screen <name> <x> <y>" (the client origin on the X screen) and
// waits for the driver to capture it; checks print "<what> ok|wrong";
// boxes print "box: <header>: <text>". Ends with "done".
//
// Usage: campaign_loop_probe
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <windows.h>

#include "TOLV/main_window.h"
#include "TOLV/program.h"
#include "data/battle_info.h"
#include "data/battle_stats.h"
#include "data/campaign_catalogue.h"
#include "data/campaign_files.h"
#include "data/kaz_init.h"
#include "data/purchase_support.h"
#include "data/text_tables.h"
#include "data/unit_tables.h"
#include "rules/order_bus.h"
#include "screens/battle_selection.h"
#include "screens/generic_window.h"
#include "screens/screen_windows.h"
#include "screens/ui_windows.h"
#include "screens/weapon_purchase.h"
#include "shell/config.h"
#include "shell/errors.h"
#include "shell/game_messages.h"
#include "shell/game_state.h"
#include "shell/message_texts.h"
#include "shell/phases.h"
#include "probe_window.h"

// Counted by check; a total above zero turns main's exit code into 1.
static int failures;

// Answers the game's boxes without a person: type 0 gets 1, another type gets IDYES, so a question
// is taken as agreed and the run goes on.
static int game_box_answer(const char *text, const char *header, int type)
{
    std::printf("box: %s: %s\n", header, text);
    // Output to a pipe is held back in blocks; without the flush the driver would wait for a line
    // that is still in the buffer.
    std::fflush(stdout);
    return type == 0 ? 1 : IDYES;
}

// A wrong result does not stop the run, so one missed screen can bring a chain of wrong lines
// after it. The first wrong line is the one to look at.
static void check(bool ok, const char *what)
{
    std::printf("%s %s\n", what, ok ? "ok" : "wrong");
    std::fflush(stdout);
    if (!ok) {
        failures++;
        gProbeExitCode = 1;   // also when the window is closed in a pump
    }
}

// x and y are client coordinates of the given window. The handle is tested first because
// PostMessageA with a null window posts to the thread instead, and the click would vanish without
// a word.
static void click(HWND window, int x, int y)
{
    if (!window || !IsWindow(window)) {
        check(false, "a window to click");
        return;
    }
    PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    PostMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    // Posted messages only wait in the queue; they must be handled here, before the caller looks
    // at the phase or at the next window.
    pump(400);
}

// The window passed in is only repainted. The printed origin is that of TopLevelWindow, whichever
// child window shows the screen.
static void screen(const char *name, HWND window)
{
    // RDW_UPDATENOW has the window painted before the call returns, so the capture does not show
    // an older picture.
    if (window && IsWindow(window))
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    pump(300);
    POINT p = {0, 0};
    ClientToScreen(TopLevelWindow, &p);
    std::printf("screen %s %ld %ld\n", name, p.x, p.y);
    std::fflush(stdout);
    pump(1500);   // the driver captures the screen meanwhile
}

// Finds a place to click for a hot spot by its code in the picture sheet, 640 entries to a row. It
// scans from the top left in steps of 2 and takes the first point whose code also fills the two
// entries above, below, left and right, so that a stray dot or a thin edge does not count. If
// there is none, x and y stay as they were.
static bool colour_point(int code, int *x, int *y)
{
    // The margins keep the arms of the cross on the sheet: the last point is 636, 476, which reads
    // up to column 638 and row 478.
    for (int py = 2; py < 478; py += 2)
        for (int px = 2; px < 638; px += 2) {
            bool inside = true;
            for (int d = -2; inside && d <= 2; d++)
                inside = gPictureSheet[(py + d) * 640 + px] == code && gPictureSheet[py * 640 + px + d] == code;
            if (inside) {
                *x = px;
                *y = py;
                return true;
            }
        }
    return false;
}

// Ends the battle by the phase switch, with the statistics cleared beforehand so that the result
// starts from zeroes. Its click is the first of two on the result; the caller makes the second
// before it checks the next phase.
static void end_battle()
{
    std::memset(&gBattleStats, 0, sizeof gBattleStats);
    change_phase(PHASE_BATTLE_RESULT);
    pump(300);
    click(hwndGeneric, 300, 300);
}

int main()
{
    // Both hooks are in place before any start-up step, so that a box opened there cannot hold up
    // the run.
    gMessageBoxHook = probe_box_answer;
    gGameBoxHook = game_box_answer;
    gProbeIdle = [] { dispatch_orders(); };
    read_ini_settings();
    // Set after read_ini_settings, so that nothing it loads can replace these values.
    GameType = 6;
    MusicOff = SoundFxOff = SoundMenuOff = 1;
    SkipIntroVideo = 1;
    HINSTANCE instance = GetModuleHandleA(nullptr);
    ResourceModule = instance;
    load_string_table();
    GlobalInst = instance;
    parse_campaign_data("data.dat");
    pre_init_game();
    // Without a window nothing can be clicked; 3 keeps this apart from the 1 of a failed check.
    if (!init_instance(instance, nullptr, SW_SHOWNORMAL, "")) {
        std::printf("no window\n");
        return 3;
    }
    kaz_init();
    ShowWindow(TopLevelWindow, SW_SHOWNORMAL);
    start_game_intro();
    pump(500);
    check(CurrentPhase == PHASE_TITLE, "title");

    click(hwndTitle, 322, 356);   // "Campaign"
    check(CurrentPhase == PHASE_CAMPAIGN_SELECTION, "campaign selection");
    click(hwndBattleSelect, 110, 55);   // the Confederate flag
    UiControl *list = find_ui_control(gSelectControls, 1);
    if (list)
        click(hwndBattleSelect, 60, list->y + (int)list->aux3 / 2);
    click(hwndBattleSelect, 585, 415);   // Start
    click(hwndClosingScreen, 300, 300);
    check(CurrentPhase == PHASE_BRIEFING, "first description");
    click(hwndScenarioDesc, 580, 400);
    check(CurrentPhase == 928 || CurrentPhase == 929, "first battle");
    // Either phase will do for a battle, but the tent must later lead back to this same one.
    int battle = CurrentPhase;
    screen("loop_battle", hwndMain);

    change_phase(PHASE_COMMAND_TENT);
    pump(300);
    screen("loop_command_tent", hwndCommandTent);
    int x, y;
    if (colour_point(3, &x, &y)) {
        click(hwndCommandTent, x, y);
        check(CurrentPhase == PHASE_REINF_REPORT, "tent to the reinforcements");
        screen("loop_reinforcement_report", hwndGeneric);
        click(hwndGeneric, 600, 445);
        check(CurrentPhase == PHASE_COMMAND_TENT, "reinforcements back to the tent");
    } else {
        check(false, "hot spot 3");
    }
    if (colour_point(4, &x, &y)) {
        click(hwndCommandTent, x, y);
        check(CurrentPhase == PHASE_CASUALTY_REPORT, "tent to the casualties");
        screen("loop_casualty_report", hwndGeneric);
        click(hwndGeneric, 300, 300);
        check(CurrentPhase == PHASE_COMMAND_TENT, "casualties back to the tent");
    }
    if (colour_point(2, &x, &y)) {
        click(hwndCommandTent, x, y);
        check(CurrentPhase == battle, "tent back to the battle");
    }

    end_battle();
    screen("loop_battle_result", hwndGeneric);
    click(hwndGeneric, 300, 300);
    check(CurrentPhase == PHASE_HOSPITAL_REPORT, "hospital report");
    screen("loop_hospital_report", hwndGeneric);
    click(hwndGeneric, 600, 445);
    check(CurrentPhase == PHASE_WEAPON_PURCHASE, "weapon purchase");
    click(hwndGeneric, 90, 355);   // infantry
    int b = gPurchase.brigade;
    check(b >= 0 && gNumPurchaseWeapons > 0, "a brigade and its weapons");
    if (b >= 0) {
        // The weapon held now is noted before the sale changes the brigade's entry. The search
        // stops at PURCHASE_CARDS, as a later weapon has no card to click, and keeps the last
        // match: with an own value of 30 and cards of 40, 20 and 10, cheaper is 2.
        int own = gOrgTable[b].weapon_addr, cheaper = -1;
        for (int i = 0; i < gNumPurchaseWeapons && i < PURCHASE_CARDS; i++)
            if (gWeaponTable[gPurchaseWeapons[i]].value_10 < gWeaponTable[own].value_10)
                cheaper = i;
        int money = purchase_money();
        if (cheaper >= 0) {
            // Cards lie three to a row, 204 apart across and 85 down. Card 4 is column 1, row 1,
            // so the click falls at 318, 133.
            click(hwndGeneric, 24 + 204 * (cheaper % 3) + 90, 18 + 85 * (cheaper / 3) + 30);
            click(hwndGeneric, 530, 390);
            check(purchase_money() > money, "sold for a cheaper weapon");
            screen("loop_weapon_purchase", hwndGeneric);
            int back = gWeaponListPosition ? gWeaponListPosition[own] : -1;
            if (back >= 0 && back < PURCHASE_CARDS) {
                click(hwndGeneric, 24 + 204 * (back % 3) + 90, 18 + 85 * (back / 3) + 30);
                click(hwndGeneric, 530, 390);
            }
            // The trade must come out even: the same sum as before the sale, and the first weapon
            // again.
            check(purchase_money() == money && gOrgTable[b].weapon_addr == own, "bought the own weapon back");
        } else {
            check(false, "a cheaper weapon");
        }
    }
    click(hwndGeneric, 610, 448);   // Done
    check(CurrentPhase == PHASE_BRIEFING, "next battle's description");
    screen("loop_next_description", hwndScenarioDesc);
    click(hwndScenarioDesc, 580, 400);
    // The phase is the same kind as in the first battle, so the file name has to prove that the
    // campaign moved on.
    check((CurrentPhase == 928 || CurrentPhase == 929) && !std::strcmp(gBattleInfo.filename, "harrow.scf"),
          "second battle");
    end_battle();
    click(hwndGeneric, 300, 300);
    check(CurrentPhase == PHASE_END_OF_CAMPAIGN, "campaign result");
    screen("loop_campaign_result", hwndGeneric);
    click(hwndGeneric, 600, 445);
    // GameType was set to 6 at the start; -1 shows that the campaign has been left, not just its
    // last screen.
    check(CurrentPhase == PHASE_TITLE && GameType == -1, "back to the title");
    std::printf("done\n");
    std::fflush(stdout);
    return failures ? 1 : 0;
}
