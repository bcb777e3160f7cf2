// The campaign result: the campaign's grade, its battles and totals, then
// back to the title.
#include "screens/hospital_report.h"

#include <cstdio>

#include "data/between_battles.h"
#include "data/campaign_database.h"
#include "data/save_sets.h"
#include "screens/battle_result.h"
#include "screens/generic_window.h"
#include "shell/game_state.h"
#include "shell/mouse.h"
#include "shell/phases.h"
#include "shell/sound.h"
#include "shell/window_helpers.h"

// Grades a finished campaign, shows it as a report page and leads back to the title phase. On
// WM_CREATE the window procedure builds the page: the level averaged over the recorded battles, a
// backdrop picked by HumanSide, then the text table. From then on report_page_message gets first
// look at each message, and only what it leaves reaches the control handling. Control 3 ends the
// screen, applying the battle experience before the phase changes.
ReportPage gCampaignResultPage;

// With no battles recorded the grade is the middle one, 3, which also keeps the mean from dividing
// by zero.
int campaign_victory_level()
{
    if (gNumBattleResults <= 0)
        return 3;
    int n = gNumBattleResults < MAX_BATTLE_RESULTS ? gNumBattleResults : MAX_BATTLE_RESULTS;
    double sum = 0;
    for (int i = 0; i < n; i++)
        sum += gBattleResultLevels[i];
    double m = sum / n;
    // Exact halves round away from 3: levels 2 and 3 average 2.5 and give 2, while 3 and 4 average
    // 3.5 and give 4.
    return m <= 1.5 ? 1 : m <= 2.5 ? 2 : m < 3.5 ? 3 : m < 4.5 ? 4 : 5;
}

void format_campaign_result(char *out, int size)
{
    if (!out || size <= 0)
        return;
    int used = 0;
    // snprintf returns the length it wanted, even when it cut the text, so the position is capped
    // at size - 1. With size 10, used 6 and n 8 it becomes 9, and later calls return at once.
    auto add = [&](const char *format, auto... values) {
        if (used >= size - 1)
            return;
        int n = snprintf(out + used, (size_t)(size - used), format, values...);
        if (n > 0)
            used = used + n < size - 1 ? used + n : size - 1;
    };
    out[0] = 0;
    add("\n");
    add("%s\t%s\n", "Battles Fought", "Victory Level");
    int n = gNumBattleResults < MAX_BATTLE_RESULTS ? gNumBattleResults : MAX_BATTLE_RESULTS;
    for (int i = 0; i < n; i++)
        add("%s\t%s\n", gBattleResultNames[i], victory_level_name(gBattleResultLevels[i]));
    add("\n");
    add("%s\t%s\n", "Confederate Killed", "Union Killed");
    add("%d\t%d\n", (int)CampaignKilled[0], (int)CampaignKilled[1]);
    add("\n");
    add("%s\t%s\n", "Confederate Wounded", "Union Wounded");
    add("%d\t%d\n", (int)CampaignWounded[0], (int)CampaignWounded[1]);
    add("\n");
    add("%s\t%s\n", "Confederate Victory Points", "Union Victory Points");
    add("%d\t%d\n", (int)CampaignVPs[0], (int)CampaignVPs[1]);
}

static void set_up_result()
{
    gVictoryLevel = campaign_victory_level();
    load_screen_picture(HumanSide == 1 ? "unonwin.lbm" : "rebwin.lbm", gBackdropBuffer, 1);
    open_report_page(&gCampaignResultPage, 1);
    format_campaign_result(gCampaignResultPage.text, REPORT_TEXT_SIZE);
    settle_report_page(&gCampaignResultPage);
    apply_screen_palette();
}

LRESULT CALLBACK campaign_result_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_CREATE) {
        hide_mouse_cursor();
        black_screen(window);
        apply_screen_palette();
        set_up_result();
        return 0;
    }
    LRESULT result;
    if (report_page_message(&gCampaignResultPage, window, message, wparam, lparam, &result))
        return result;
    if (message == UM_CONTROL_PRESSED && (int)wparam == 3) {
        play_sound_effect(3, 1);
        apply_battle_experience();
        GameType = -1;
        change_phase(PHASE_TITLE);
        return 0;
    }
    if (message == UM_CONTROL_PRESSED)
        return 0;
    return DefWindowProcA(window, message, wparam, lparam);
}
