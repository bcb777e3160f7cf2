// A walk through the screens with posted mouse messages, in real windows
// over the game's surfaces: title, battle selection, introduction slide,
// scenario description, the battle loaded, then the battle result and the
// closing slides. Screenshots go to build/screens/.
//
// Where the phase switch does not make a phase's window itself, the walk
// makes it as the phase's window table would, and destroys the windows of
// the phase it left under that phase's number.
#include "screen_fixture.h"

#include <map>

#include "data/data_test_util.h"
#include "data/scenario_info.h"
#include "data/scenario_loading.h"
#include "data/text_tables.h"
#include "screens/battle_selection.h"
#include "screens/intro_window.h"
#include "screens/screen_windows.h"
#include "screens/title_screen.h"
#include "screens/command_tent.h"
#include "screens/screen_controls.h"
#include "screens/hospital_report.h"
#include "screens/reinforcement_report.h"
#include "screens/ui_windows.h"
#include "screens/weapon_purchase.h"
#include "data/battle_stats.h"
#include "data/between_battles.h"
#include "data/campaign_files.h"
#include "data/purchase_support.h"
#include "data/text_tables.h"
#include "data/unit_tables.h"
#include "shell/screen_buffers.h"
#include "shell/phases.h"
#include "data/save_sets.h"
#include "screens/unit_panels.h"
#include "screens/map_view.h"
#include "screens/view_origin.h"

static int loaded_battles;
static void battle_started(int) { loaded_battles++; }

class ScreenWalk : public ScreenTest {
protected:
    HWND top = nullptr;
    std::map<HWND, int> made;   // windows made here, with their phase

    static void SetUpTestSuite()
    {
        install_box_script();
        ASSERT_TRUE(copy_sample_tables("tables\\", DATA_FIXTURES));
        strcpy(TablePath, "tables\\");
        load_text_tables();
        ASSERT_TRUE(copy_file(VORTREL_GAME_DIR "/aiprefs.txt", "aiprefs.txt"));
        WNDCLASSA cls = {};
        cls.lpfnWndProc = command_tent_wnd_proc;
        cls.hInstance = GetModuleHandleA(nullptr);
        cls.lpszClassName = "CommandTentClass";
        cls.hCursor = LoadCursor(nullptr, IDC_ARROW);
        RegisterClassA(&cls);
    }

    void SetUp() override
    {
        ScreenTest::SetUp();
        load_message_texts_from_source();
        // The game's pictures over the plain ones: the screens show the
        // game's own art wherever it exists.
        WIN32_FIND_DATAA fd;
        // (The game folder through the build folder's drive: the host path
        // cannot be searched.)
        std::string game_pics = "D:\\game\\common\\pics\\";
        HANDLE h = FindFirstFileA((game_pics + "*.lbm").c_str(), &fd);
        ASSERT_NE(INVALID_HANDLE_VALUE, h);
        do
            ASSERT_TRUE(copy_binary(game_pics + fd.cFileName, pics + fd.cFileName));
        while (FindNextFileA(h, &fd));
        FindClose(h);
        strcpy(ScenarioPath, "D:\\game\\scenario\\");
        SaveGamePath[0] = 0;
        gEditMode = 0;
        SkipIntroVideo = 1;
        gLoadEndPhaseHook = battle_started;
        top = CreateWindowExA(0, "ScreenTestTop", "walk", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr,
                              nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(nullptr, top);
        TopLevelWindow = top;
        ASSERT_EQ(0, create_game_surfaces(top));
        // The battle's main-screen picture (the rest of the game's buffers
        // would take the fonts already loaded with them).
        // The in-game buttons that the reports draw, as the start-up cuts them.
        if (!gNumInGameButtons)
            load_in_game_button_sprites();
        static uint8_t background[640 * 480];
        if (!gBackgroundPicture)
            gBackgroundPicture = background;
    }

    void TearDown() override
    {
        for (auto &w : made)
            if (IsWindow(w.first)) {
                CurrentPhase = w.second;
                DestroyWindow(w.first);
            }
        gLoadEndPhaseHook = nullptr;
        release_game_surfaces(top);
        DestroyWindow(top);
        TopLevelWindow = nullptr;
        ScreenTest::TearDown();
    }

    static HWND *handle_of(int phase)
    {
        switch (phase) {
        case PHASE_TITLE: return &hwndTitle;
        case PHASE_BATTLE_SELECTION:
        case PHASE_CAMPAIGN_SELECTION: return &hwndBattleSelect;
        case PHASE_BRIEFING:
        case PHASE_OBJECTIVES: return &hwndScenarioDesc;
        case PHASE_CLOSING: return &hwndClosingScreen;
        case PHASE_BATTLE_RESULT:
        case PHASE_HOSPITAL_REPORT:
        case PHASE_WEAPON_PURCHASE:
        case PHASE_END_OF_CAMPAIGN:
        case PHASE_REINF_REPORT:
        case PHASE_CASUALTY_REPORT: return &hwndGeneric;
        case PHASE_COMMAND_TENT:
        case 981: return &hwndCommandTent;
        default: return nullptr;
        }
    }

    void follow_phase()
    {
        int phase = CurrentPhase;
        for (auto &w : made)
            if (w.second != phase && IsWindow(w.first)) {
                CurrentPhase = w.second;
                DestroyWindow(w.first);
                CurrentPhase = phase;
                if (HWND *h = handle_of(w.second); h && *h == w.first)
                    *h = nullptr;
            }
        HWND *h = handle_of(phase);
        if (!h || (*h && IsWindow(*h)))
            return;
        *h = CreateWindowExA(0, h == &hwndCommandTent ? "CommandTentClass" : "GenericWindowClass", "", WS_CHILD | WS_VISIBLE, 0, 0, 640, 480, top, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
        made[*h] = phase;
        if (phase == PHASE_TITLE)
            for (const TitleButton &b : kTitleButtons)
                add_mouse_click_area(b.id, b.left, b.top, b.right, b.bottom, 1, 0, nullptr);
    }

    // Messages handled, orders carried out, the phase's window made.
    void settle()
    {
        for (int round = 0; round < 20; round++) {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
            dispatch_orders();
            follow_phase();
        }
    }

    void click(HWND window, int x, int y)
    {
        ASSERT_TRUE(IsWindow(window));
        PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        PostMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
        settle();
    }

    void shot(HWND window, const char *name)
    {
        InvalidateRect(window, nullptr, FALSE);
        settle();
        save_screen_png(name);
    }
};

TEST_F(ScreenWalk, FromTheTitleIntoABattleAndOutThroughTheResult)
{
    CurrentPhase = -1;
    start_game_intro();
    settle();
    ASSERT_EQ(PHASE_TITLE, CurrentPhase);
    ASSERT_NE(nullptr, hwndTitle);
    shot(hwndTitle, "walk_1_title");

    click(hwndTitle, 459, 356);   // "Start a solo Historical Battle"
    ASSERT_EQ(PHASE_BATTLE_SELECTION, CurrentPhase);
    ASSERT_NE(nullptr, hwndBattleSelect);
    EXPECT_EQ(6, GameType);
    // The sample battles are alternate ones, sorted by their shown names.
    ASSERT_EQ(3, gNumAlternate);
    int row = -1;
    for (int i = 0; i < gNumAlternate; i++)
        if (!strcmp(ScenarioList[gAlternateList[i]].full_filename, "The Ashford Crossing"))
            row = i;
    ASSERT_EQ(2, row);
    UiControl *list2 = find_ui_control(gSelectControls, 2);
    ASSERT_NE(nullptr, list2);
    int row_h = (int)list2->aux3;

    click(hwndBattleSelect, 110, 55);    // the Confederate flag
    EXPECT_EQ(0, BattleSelectSide);
    click(hwndBattleSelect, 450, list2->y + row * row_h + row_h / 2);   // its row
    int chosen = battle_select_selection();
    ASSERT_GE(chosen, 0);
    std::string name = ScenarioList[chosen].full_filename;
    EXPECT_EQ("The Ashford Crossing", name);
    shot(hwndBattleSelect, "walk_2_battle_selection");

    click(hwndBattleSelect, 585, 415);   // Start
    ASSERT_EQ(PHASE_CLOSING, CurrentPhase);
    EXPECT_EQ(1, gSlideSequence);
    shot(hwndClosingScreen, "walk_3_introduction");

    click(hwndClosingScreen, 300, 300);
    ASSERT_EQ(PHASE_BRIEFING, CurrentPhase);
    ASSERT_NE(nullptr, hwndScenarioDesc);
    shot(hwndScenarioDesc, "walk_4_description");

    click(hwndScenarioDesc, 580, 400);   // Start the battle
    // The loader stands one phase before the first until the turn begins.
    EXPECT_TRUE(CurrentPhase == PHASE_BATTLE_FIRST_HALF || CurrentPhase == PHASE_BATTLE_SECOND_HALF);
    EXPECT_EQ(1, loaded_battles);
    EXPECT_EQ(1, game_in_progress);
    EXPECT_EQ(name, gBattleInfo.full_filename);
    EXPECT_EQ(0, HumanSide);
    EXPECT_EQ(nullptr, ScenarioList);   // freed with the description

    change_phase(PHASE_BATTLE_RESULT);   // the end of the battle
    settle();
    ASSERT_NE(nullptr, hwndGeneric);
    click(hwndGeneric, 300, 300);
    shot(hwndGeneric, "walk_5_battle_result");
    click(hwndGeneric, 300, 300);
    EXPECT_EQ(PHASE_CLOSING, CurrentPhase);
    EXPECT_EQ(0, gSlideSequence);
    EXPECT_EQ(-1, GameType);
    EXPECT_EQ(0, fatal_boxes_shown());
    for (const ShownBox &b : gShownBoxes)
        ADD_FAILURE() << b.caption << ": " << b.text;
}

TEST_F(ScreenWalk, ACampaignFromTheCampaignSelectionToItsFirstBattle)
{
    strcpy(CampaignPath, "D:\\game\\campaign\\");
    CurrentPhase = -1;
    start_game_intro();
    settle();
    ASSERT_NE(nullptr, hwndTitle);
    click(hwndTitle, 322, 356);   // "Campaign"
    ASSERT_EQ(PHASE_CAMPAIGN_SELECTION, CurrentPhase);
    ASSERT_NE(nullptr, hwndBattleSelect);
    ASSERT_EQ(1, gNumCampaigns);
    EXPECT_EQ(nullptr, find_ui_control(gSelectControls, 2));   // one list

    click(hwndBattleSelect, 515, 50);    // the Union flag
    EXPECT_EQ(1, BattleSelectSide);
    UiControl *list1 = find_ui_control(gSelectControls, 1);
    ASSERT_NE(nullptr, list1);
    click(hwndBattleSelect, 60, list1->y + (int)list1->aux3 / 2);
    EXPECT_EQ(0, battle_select_selection());
    shot(hwndBattleSelect, "walk_6_campaign_selection");

    click(hwndBattleSelect, 585, 415);   // Start
    ASSERT_EQ(PHASE_CLOSING, CurrentPhase);
    EXPECT_EQ(1, CampaignGame);
    EXPECT_EQ(1, HumanSide);
    EXPECT_STREQ("The Valley Campaign of 1863", gCampaign.fullname);
    click(hwndClosingScreen, 300, 300);
    ASSERT_EQ(PHASE_BRIEFING, CurrentPhase);
    ASSERT_NE(nullptr, ScenarioList);
    EXPECT_STREQ("ashford.scf", ScenarioList[gScenarioListCurrent].filename);
    shot(hwndScenarioDesc, "walk_7_campaign_description");
    EXPECT_EQ(0, fatal_boxes_shown());
    for (const ShownBox &b : gShownBoxes)
        ADD_FAILURE() << b.caption << ": " << b.text;
}

// A point of the tent's colour map that carries the hot spot's code.
static bool colour_point(int code, int *x, int *y)
{
    for (int py = 0; py < 480; py += 2)
        for (int px = 0; px < 640; px += 2)
            if (gPictureSheet[py * 640 + px] == code) {
                // Well inside: the whole 5 by 5 square has the code.
                bool inside = px >= 2 && py >= 2 && px < 638 && py < 478;
                for (int dy = -2; inside && dy <= 2; dy++)
                    for (int dx = -2; inside && dx <= 2; dx++)
                        inside = gPictureSheet[(py + dy) * 640 + px + dx] == code;
                if (inside) {
                    *x = px;
                    *y = py;
                    return true;
                }
            }
    return false;
}

TEST_F(ScreenWalk, TheCampaignLoopThroughTheTentTheReportsThePurchaseAndTheResult)
{
    strcpy(CampaignPath, "D:\\game\\campaign\\");
    CurrentPhase = -1;
    start_game_intro();
    settle();
    click(hwndTitle, 322, 356);   // "Campaign"
    ASSERT_EQ(PHASE_CAMPAIGN_SELECTION, CurrentPhase);
    click(hwndBattleSelect, 110, 55);    // the Confederate flag
    UiControl *list1 = find_ui_control(gSelectControls, 1);
    ASSERT_NE(nullptr, list1);
    click(hwndBattleSelect, 60, list1->y + (int)list1->aux3 / 2);
    click(hwndBattleSelect, 585, 415);   // Start
    ASSERT_EQ(PHASE_CLOSING, CurrentPhase);
    EXPECT_EQ(0, HumanSide);
    click(hwndClosingScreen, 300, 300);
    ASSERT_EQ(PHASE_BRIEFING, CurrentPhase);
    click(hwndScenarioDesc, 580, 400);   // Start the first battle
    ASSERT_TRUE(CurrentPhase == PHASE_BATTLE_FIRST_HALF || CurrentPhase == PHASE_BATTLE_SECOND_HALF);
    EXPECT_STREQ("ashford.scf", gBattleInfo.filename);
    int battle_phase = CurrentPhase;

    // The tent's hot spots to each report and back.
    change_phase(PHASE_COMMAND_TENT);
    settle();
    ASSERT_NE(nullptr, hwndCommandTent);
    shot(hwndCommandTent, "command_tent");
    int x, y;
    struct {
        int code, phase;
        const char *shot;
    } reports[] = {{4, PHASE_CASUALTY_REPORT, "casualty_report"},
                   {3, PHASE_REINF_REPORT, "reinforcement_report"},
                   {1, PHASE_OBJECTIVES, "objectives_report"}};
    for (auto &r : reports) {
        ASSERT_EQ(PHASE_COMMAND_TENT, CurrentPhase);
        ASSERT_TRUE(colour_point(r.code, &x, &y)) << r.code;
        click(hwndCommandTent, x, y);
        ASSERT_EQ(r.phase, CurrentPhase) << r.shot;
        EXPECT_EQ(1, gReportFromCommandTent);
        HWND w = r.phase == PHASE_OBJECTIVES ? hwndScenarioDesc : hwndGeneric;
        shot(w, r.shot);
        if (r.phase == PHASE_CASUALTY_REPORT)
            click(w, 300, 300);
        else if (r.phase == PHASE_REINF_REPORT)
            click(w, 600, 445);   // leave
        else
            click(w, 575, 400);   // the objectives' button
        EXPECT_EQ(PHASE_COMMAND_TENT, CurrentPhase) << r.shot;
        EXPECT_EQ(0, gReportFromCommandTent);
    }
    ASSERT_TRUE(colour_point(5, &x, &y));
    click(hwndCommandTent, x, y);   // "Weapons": nothing
    EXPECT_EQ(PHASE_COMMAND_TENT, CurrentPhase);
    ASSERT_TRUE(colour_point(2, &x, &y));
    click(hwndCommandTent, x, y);   // back to the battle
    EXPECT_EQ(battle_phase, CurrentPhase);
    change_phase(981);
    settle();
    ASSERT_NE(nullptr, hwndCommandTent);
    shot(hwndCommandTent, "command_map");
    click(hwndCommandTent, 100, 100);
    EXPECT_EQ(battle_phase, CurrentPhase);

    // The end of the first battle: a draw, shifted toward the side that
    // still has units when it ends early.
    memset(&gBattleStats, 0, sizeof gBattleStats);
    change_phase(PHASE_BATTLE_RESULT);
    settle();
    click(hwndGeneric, 300, 300);
    shot(hwndGeneric, "battle_result");
    click(hwndGeneric, 300, 300);
    ASSERT_EQ(PHASE_HOSPITAL_REPORT, CurrentPhase);
    EXPECT_STREQ("harrow", gNextBattleName);
    EXPECT_EQ(1, gNumBattleResults);
    EXPECT_EQ(1, boxes_with("Harrow Mill"));   // the narrative
    shot(hwndGeneric, "hospital_report");
    EXPECT_GT(gHospitalPage.total_lines, 0);
    char path[MAX_PATH];
    hospital_report_path(0, path, sizeof path);
    EXPECT_EQ(GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES, true) << path;
    click(hwndGeneric, 600, 445);   // Continue
    ASSERT_EQ(PHASE_WEAPON_PURCHASE, CurrentPhase);
    // The sample armies have no corps: the sliders choose nothing, an arm
    // filter runs over the arm's brigades across the army.
    EXPECT_EQ(-1, gPurchase.brigade);
    shot(hwndGeneric, "weapon_purchase_empty");
    click(hwndGeneric, 90, 355);   // infantry
    EXPECT_EQ(1, gPurchase.filter);
    ASSERT_GE(gPurchase.brigade, 0);
    ASSERT_GE(gNumPurchaseWeapons, 1);
    shot(hwndGeneric, "weapon_purchase");

    // Sell: a cheaper weapon than the brigade's own, then buy the own one
    // back; the money comes and goes by the same sum.
    int b = gPurchase.brigade;
    int own = gOrgTable[b].weapon_addr;
    int cheaper = -1;
    for (int i = 0; i < gNumPurchaseWeapons && i < PURCHASE_CARDS; i++)
        if (gWeaponTable[gPurchaseWeapons[i]].value_10 < gWeaponTable[own].value_10)
            cheaper = i;
    ASSERT_GE(cheaper, 0) << "a cheaper weapon on the first page";
    int money = purchase_money();
    click(hwndGeneric, 24 + 204 * (cheaper % 3) + 90, 18 + 85 * (cheaper / 3) + 30);
    EXPECT_EQ(cheaper, gPurchase.weapon);
    int gain = weapon_change_cost(gPurchaseWeapons[cheaper], b);
    EXPECT_GT(gain, 0);
    click(hwndGeneric, 530, 390);   // buy
    EXPECT_EQ(money + gain, purchase_money());
    EXPECT_EQ(gPurchaseWeapons[cheaper], gOrgTable[b].weapon_addr);
    shot(hwndGeneric, "weapon_purchase_sold");
    int back = gWeaponListPosition[own];
    ASSERT_GE(back, 0);
    ASSERT_LT(back, PURCHASE_CARDS);
    click(hwndGeneric, 24 + 204 * (back % 3) + 90, 18 + 85 * (back / 3) + 30);
    click(hwndGeneric, 530, 390);
    EXPECT_EQ(money, purchase_money());
    EXPECT_EQ(own, gOrgTable[b].weapon_addr);

    click(hwndGeneric, 610, 448);   // Done, answered Yes
    EXPECT_EQ(1, boxes_with("Is your weapon purchase complete?"));
    ASSERT_EQ(PHASE_BRIEFING, CurrentPhase);
    ASSERT_NE(nullptr, ScenarioList);
    EXPECT_STREQ("harrow.scf", ScenarioList[gScenarioListCurrent].filename);
    shot(hwndScenarioDesc, "next_battle_description");
    click(hwndScenarioDesc, 580, 400);
    ASSERT_TRUE(CurrentPhase == PHASE_BATTLE_FIRST_HALF || CurrentPhase == PHASE_BATTLE_SECOND_HALF);
    EXPECT_STREQ("harrow.scf", gBattleInfo.filename);

    // The second battle ends the campaign whatever its result.
    memset(&gBattleStats, 0, sizeof gBattleStats);
    change_phase(PHASE_BATTLE_RESULT);
    settle();
    click(hwndGeneric, 300, 300);
    click(hwndGeneric, 300, 300);
    ASSERT_EQ(PHASE_END_OF_CAMPAIGN, CurrentPhase);
    EXPECT_EQ(2, gNumBattleResults);
    ASSERT_NE(nullptr, gCampaignResultPage.text);
    EXPECT_NE(nullptr, strstr(gCampaignResultPage.text, "Battles Fought\tVictory Level"));
    EXPECT_NE(nullptr, strstr(gCampaignResultPage.text, gBattleResultNames[0]));
    shot(hwndGeneric, "campaign_result");
    click(hwndGeneric, 600, 445);   // Continue
    EXPECT_EQ(PHASE_TITLE, CurrentPhase);
    EXPECT_EQ(-1, GameType);
    EXPECT_EQ(0, fatal_boxes_shown());
    // The campaign result's phase has no area tables, and says so three times.
    EXPECT_EQ(3, boxes_with("in phase PHASE_END_OF_CAMPAIGN"));
    for (const ShownBox &sb : gShownBoxes)
        if (sb.text.find("Is your weapon") == std::string::npos && sb.caption != "" &&
            sb.text.find("PHASE_END_OF_CAMPAIGN") == std::string::npos)
            ADD_FAILURE() << sb.caption << ": " << sb.text;
}

// The load/save window's keys, fed as the window is made.
static HHOOK walk_hook;
static std::vector<std::pair<UINT, WPARAM>> walk_keys;
static LRESULT CALLBACK feed_load_window(int code, WPARAM wparam, LPARAM lparam)
{
    if (code == HCBT_CREATEWND) {
        auto *create = reinterpret_cast<CBT_CREATEWNDA *>(lparam);
        if (create->lpcs->lpszClass && !IS_INTRESOURCE(create->lpcs->lpszClass) &&
            !strcmp(create->lpcs->lpszClass, "LoadSaveClass"))
            for (auto &m : walk_keys)
                PostMessageA(reinterpret_cast<HWND>(wparam), m.first, m.second, 0);
    }
    return CallNextHookEx(walk_hook, code, wparam, lparam);
}

TEST_F(ScreenWalk, AGameLoadedFromTheTitleIsCentredOnItsUnitWhateverTheOption)
{
    ASSERT_EQ(0, load_scenario("ashford.nsc"));
    settle();
    ASSERT_TRUE(CurrentPhase == PHASE_BATTLE_FIRST_HALF || CurrentPhase == PHASE_BATTLE_SECOND_HALF);
    // A unit of the side to move, well inside the map.
    int unit = -1;
    for (int u = 0; u < gNumUnits && unit < 0; u++) {
        int c = gUnitDataTable[u].hexnum / 100, r = gUnitDataTable[u].hexnum % 100;
        if (gUnitDataTable[u].side == CurrentPlayer && c > view_cols() / 2 + 1 && r > view_rows() / 2 + 1 &&
            unit_is_visible(u))
            unit = u;
    }
    ASSERT_GE(unit, 0);
    CurrentUnit = unit;
    ASSERT_EQ(0, save_game_set("walkld.sav"));   // the name field holds seven characters
    uint8_t saved_option = GameOptions.auto_select;
    GameOptions.auto_select = 0;
    set_view_origin(0, 0);
    CurrentPhase = PHASE_TITLE;
    walk_keys = {{WM_CHAR, 'w'}, {WM_CHAR, 'a'}, {WM_CHAR, 'l'}, {WM_CHAR, 'k'}, {WM_CHAR, 'l'},
                 {WM_CHAR, 'd'}, {WM_KEYDOWN, VK_RETURN}};
    walk_hook = SetWindowsHookExA(WH_CBT, feed_load_window, nullptr, GetCurrentThreadId());
    int result = load_game_from_title(top);
    UnhookWindowsHookEx(walk_hook);
    settle();
    GameOptions.auto_select = saved_option;
    ASSERT_EQ(1, result);
    ASSERT_TRUE(CurrentPhase == PHASE_BATTLE_FIRST_HALF || CurrentPhase == PHASE_BATTLE_SECOND_HALF);
    ASSERT_EQ(unit, CurrentUnit);
    int col = gUnitDataTable[unit].hexnum / 100 - view_cols() / 2;
    int row = gUnitDataTable[unit].hexnum % 100 - view_rows() / 2;
    clamp_centred_origin(&col, &row);
    EXPECT_EQ(col, gViewLeftCol);
    EXPECT_EQ(row, gViewTopRow);
    EXPECT_NE(0, gViewLeftCol + gViewTopRow);
}
