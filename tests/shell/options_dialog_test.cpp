// The Options and Game Speed dialogs as real dialogs: clicks and scrolls
// change GameOptions and "flags.cfg"; leaving without Confirm changes
// nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "TOLV/program.h"
#include "data/unit_tables.h"
#include "board/board_tables.h"
#include "screens/name_change_dialog.h"
#include "res/resource.h"
#include "shell/box_script.h"
#include "shell/config.h"
#include "shell/game_state.h"
#include "shell/option_dialogs.h"
#include "support/window_picture.h"

namespace {

using Step = void (*)(HWND dialog);
// The action for the next dialog, run once by find_dialog. A dialog opened without a step would
// wait for the user.
Step gStep;
HWND gDialog;

// The dialog of this thread (other test programs share the desktop).
BOOL CALLBACK own_dialog(HWND w, LPARAM out)
{
    // "#32770" is the class name that Windows gives its standard dialogs. Returning TRUE goes on
    // to the next window of the thread; FALSE stops at the first dialog. If there is none, the
    // caller's handle stays null.
    char cls[16] = "";
    GetClassNameA(w, cls, sizeof cls);
    if (strcmp(cls, "#32770") != 0)
        return TRUE;
    *(HWND *)out = w;
    return FALSE;
}

// DialogBoxParamA returns only when the dialog ends, so the step has to run from inside the
// dialog's own message loop, which dispatches this timer. Until the dialog exists the timer keeps
// running and tries again.
void CALLBACK find_dialog(HWND, UINT, UINT_PTR id, DWORD)
{
    HWND d = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), own_dialog, (LPARAM)&d);
    if (!d || !gStep)
        return;
    // Both the timer and gStep are cleared before the step starts, so a step that lets messages
    // through cannot be entered twice.
    KillTimer(nullptr, id);
    gDialog = d;
    Step step = gStep;
    gStep = nullptr;
    step(d);
}

// The button behaves as if the mouse had clicked it and notifies the dialog before this returns,
// so the clicks of a step take effect in order.
void click(HWND d, int id)
{
    SendDlgItemMessageA(d, id, BM_CLICK, 0, 0);
}

void scroll(HWND d, int bar, int code, int pos = 0)
{
    // A scroll bar control reports to its parent with the action in the low word, the position in
    // the high word and its own handle as the last parameter. The handle is what tells the two
    // bars apart.
    SendMessageA(d, WM_HSCROLL, MAKEWPARAM(code, pos), (LPARAM)GetDlgItem(d, bar));
}

// Gives -1 when the file is missing or shorter than index, which no stored byte can equal. The
// tests use -1 for byte 0 as the sign that nothing was saved.
int flags_byte(int index)
{
    FILE *f = fopen("flags.cfg", "rb");
    if (!f)
        return -1;
    unsigned char bytes[31] = {};
    size_t n = fread(bytes, 1, sizeof bytes, f);
    fclose(f);
    return index < (int)n ? bytes[index] : -1;
}

// Writes the dialog as it is on the screen to build/screens.
void save_shot(HWND d, const char *name)
{
    std::string dir = std::string(VORTREL_BUILD_DIR) + "/screens";
    CreateDirectoryA(dir.c_str(), nullptr);
    window_picture::save_window_png(d, (dir + "/" + name).c_str());
}

// The dialogs work directly on the global options, so every test starts from known values and
// without a saved file. The two delays differ, 40 and 70, so that mixed-up bars would show.
class OptionsDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        install_box_script();
        GlobalInst = GetModuleHandleA(nullptr);
        ResourceModule = GlobalInst;
        TopLevelWindow = nullptr;
        memset(&GameOptions, 0, sizeof GameOptions);
        GameOptions.FOW = 1;
        GameOptions.scroll_delay = 40;
        GameOptions.move_delay = 70;
        GameOptions.music = 0;
        TurnTimeLimit = 0;
        gEditMode = 0;
        // In this phase the battle options can be changed, which the confirm test needs. The test
        // for fixed options sets another phase.
        CurrentPhase = 993;
        remove("flags.cfg");
    }
    // Returns the value the dialog ended with: the tests expect 1 for Confirm and 0 for leaving.
    // The dialog gets 0 as its parameter.
    INT_PTR run(int dialog, DLGPROC proc, Step step)
    {
        gStep = step;
        SetTimer(nullptr, 0, 30, find_dialog);
        return DialogBoxParamA(GlobalInst, MAKEINTRESOURCEA(dialog), nullptr, proc, 0);
    }
};

TEST_F(OptionsDialog, ConfirmSavesTheChoices)
{
    INT_PTR result = run(IDD_OPTIONS, options_dlg_proc, [](HWND d) {
        save_shot(d, "options_dialog.png");
        click(d, 1257);   // Advanced
        click(d, 1243);   // Line of Fire
        click(d, 1252);   // 15 min.
        click(d, 1259);   // combat report: Always
        click(d, 1231);   // Turn Separators
        // Bar 1078 sets the move delay and goes one step up, from 70 to 71. Bar 1077 sets the
        // scroll delay and goes back one page of ten, from 40 to 30.
        scroll(d, 1078, SB_LINERIGHT);
        scroll(d, 1077, SB_PAGELEFT);
        click(d, 1134);
    });
    EXPECT_EQ(1, result);
    EXPECT_EQ(2, GameOptions.play_level);
    EXPECT_EQ(1, GameOptions.LOF);
    EXPECT_EQ(15, GameOptions.time_limit);
    EXPECT_EQ(15, TurnTimeLimit);
    EXPECT_EQ(1, GameOptions.after_combat_report);
    EXPECT_EQ(1, GameOptions.turn_separators);
    EXPECT_EQ(71, GameOptions.move_delay);
    EXPECT_EQ(30, GameOptions.scroll_delay);
    // The file has one byte for each of these options. Reading it back shows that Confirm wrote
    // the new values and did not only change the record in memory.
    EXPECT_EQ(2, flags_byte(8));
    EXPECT_EQ(1, flags_byte(9));
    EXPECT_EQ(15, flags_byte(14));
    EXPECT_EQ(71, flags_byte(3));
    EXPECT_EQ(30, flags_byte(2));
}

TEST_F(OptionsDialog, EscapeAndTheCloseBoxLeaveEverythingAsItWas)
{
    GameOptionsRecord before = GameOptions;
    INT_PTR result = run(IDD_OPTIONS, options_dlg_proc, [](HWND d) {
        click(d, 1255);
        click(d, 1245);
        click(d, 1250);
        scroll(d, 1078, SB_LEFT);
        // Esc as the dialog manager sees it.
        SetFocus(GetDlgItem(d, 1134));
        // The key is posted so that it passes through the dialog's message loop, where Windows
        // turns Escape into the cancel command. A key sent straight to the button would miss that
        // step.
        PostMessageA(GetDlgItem(d, 1134), WM_KEYDOWN, VK_ESCAPE, 0);
    });
    EXPECT_EQ(0, result);
    EXPECT_EQ(0, memcmp(&before, &GameOptions, sizeof before));
    EXPECT_EQ(0, TurnTimeLimit);
    // No file may exist after leaving, not even one holding the unchanged values.
    EXPECT_EQ(-1, flags_byte(0));

    result = run(IDD_OPTIONS, options_dlg_proc, [](HWND d) {
        click(d, 1244);
        SendMessageA(d, WM_SYSCOMMAND, SC_CLOSE, 0);
    });
    EXPECT_EQ(0, result);
    EXPECT_EQ(0, memcmp(&before, &GameOptions, sizeof before));
    EXPECT_EQ(-1, flags_byte(0));
}

TEST_F(OptionsDialog, FullVisibilityClearsAndDisablesLineOfSight)
{
    GameOptions.LOS = 1;
    // Both values have to be read while the dialog is open, as its controls are gone once it ends.
    // The starting -1 would show that the step never ran.
    static int los_enabled = -1, los_checked = -1;
    run(IDD_OPTIONS, options_dlg_proc, [](HWND d) {
        click(d, 1241);
        los_enabled = IsWindowEnabled(GetDlgItem(d, 1242));
        los_checked = IsDlgButtonChecked(d, 1242);
        click(d, 1134);
    });
    EXPECT_EQ(0, GameOptions.FOW);
    EXPECT_EQ(0, GameOptions.LOS);
    EXPECT_EQ(0, los_enabled);
    EXPECT_EQ(BST_UNCHECKED, (UINT)los_checked);
    EXPECT_EQ(0, flags_byte(10));
}

// In a battle three of the tested controls are disabled, but 1245 stays available, so the phase
// does not lock the whole dialog.
TEST_F(OptionsDialog, BattleOptionsAreFixedOutsideTheSelectionScreens)
{
    CurrentPhase = PHASE_BATTLE_FIRST_HALF;
    static int enabled[4];
    run(IDD_OPTIONS, options_dlg_proc, [](HWND d) {
        enabled[0] = IsWindowEnabled(GetDlgItem(d, 1255));
        enabled[1] = IsWindowEnabled(GetDlgItem(d, 1241));
        enabled[2] = IsWindowEnabled(GetDlgItem(d, 1254));
        enabled[3] = IsWindowEnabled(GetDlgItem(d, 1245));
        click(d, 1134);
    });
    EXPECT_EQ(0, enabled[0]);
    EXPECT_EQ(0, enabled[1]);
    EXPECT_EQ(0, enabled[2]);
    EXPECT_NE(0, enabled[3]);
}

// In edit mode Confirm still changes the options in memory, and only the writing of the file is
// left out.
TEST_F(OptionsDialog, EditorModeConfirmsWithoutSaving)
{
    gEditMode = 1;
    run(IDD_OPTIONS, options_dlg_proc, [](HWND d) {
        click(d, 1231);
        click(d, 1134);
    });
    EXPECT_EQ(1, GameOptions.turn_separators);
    EXPECT_EQ(-1, flags_byte(0));
    gEditMode = 0;
}

TEST(ScrollOptions, Steps)
{
    // A line is 1 and a page 10, and the result stays between 0 and max: 145 + 10 stops at 150,
    // and 5 - 10 at 0. The end codes run against their names, with SB_LEFT giving the maximum and
    // SB_RIGHT 0. The thumb value counts only for SB_THUMBPOSITION.
    struct Case { int code, thumb, value, max, want; } cases[] = {
        {SB_LINERIGHT, 0, 149, 150, 150}, {SB_LINERIGHT, 0, 150, 150, 150},
        {SB_LINELEFT, 0, 150, 150, 149},  {SB_PAGERIGHT, 0, 145, 150, 150},
        {SB_PAGELEFT, 0, 5, 150, 0},      {SB_THUMBPOSITION, 120, 3, 150, 120},
        {SB_LEFT, 0, 3, 150, 150},        {SB_RIGHT, 0, 99, 150, 0},
        {SB_PAGERIGHT, 0, 250, 255, 255}, {SB_LEFT, 0, 0, 255, 255},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.want, scroll_option_value(c.code, c.thumb, c.value, c.max)) << c.code << " " << c.value;
    // These codes arrive during a drag and at the end of a scroll action. The value changes only
    // when the thumb is let go.
    EXPECT_FALSE(scroll_code_changes(SB_THUMBTRACK));
    EXPECT_FALSE(scroll_code_changes(SB_ENDSCROLL));
}

TEST_F(OptionsDialog, OneBarLeavesTheOtherAlone)
{
    run(IDD_OPTIONS, options_dlg_proc, [](HWND d) {
        scroll(d, 1077, SB_LINERIGHT);
        scroll(d, 1077, SB_THUMBTRACK, 90);   // dragging changes nothing
        click(d, 1134);
    });
    // The single step gives 41. Had the drag counted, the value would be 90.
    EXPECT_EQ(41, GameOptions.scroll_delay);
    EXPECT_EQ(70, GameOptions.move_delay);
}

TEST_F(OptionsDialog, GameSpeedConfirmAndCancel)
{
    // Both delays start 5 below the limit of 255, so a page of ten has to stop there. The
    // cancelled run comes first, while there is still no file that could hide an unwanted save.
    GameOptions.scroll_delay = 250;
    GameOptions.move_delay = 250;
    EXPECT_EQ(0, run(IDD_GAME_SPEED, speed_control_dlg_proc, [](HWND d) {
        scroll(d, 1077, SB_PAGERIGHT);
        scroll(d, 1078, SB_PAGERIGHT);
        SendMessageA(d, WM_COMMAND, IDCANCEL, 0);
    }));
    EXPECT_EQ(250, GameOptions.scroll_delay);
    EXPECT_EQ(250, GameOptions.move_delay);
    EXPECT_EQ(-1, flags_byte(0));
    EXPECT_EQ(1, run(IDD_GAME_SPEED, speed_control_dlg_proc, [](HWND d) {
        scroll(d, 1077, SB_PAGERIGHT);
        scroll(d, 1078, SB_RIGHT);
        SendMessageA(d, WM_COMMAND, IDOK, 0);
    }));
    EXPECT_EQ(255, GameOptions.scroll_delay);
    EXPECT_EQ(0, GameOptions.move_delay);
    EXPECT_EQ(255, flags_byte(2));
    EXPECT_EQ(0, flags_byte(3));
}

} // namespace

// The unit panels' name change dialog: it shows the panel's unit name,
// Confirm stores the new one in the unit and its organisation, Cancel keeps
// it; a leader's name keeps 18 characters.
TEST_F(OptionsDialog, NameChangeRenamesThePanelsUnitOrLeader)
{
    static UnitDataRecord units[1];
    static OrgRecord orgs[1];
    static LeaderRecord leaders[1];
    memset(units, 0, sizeof units);
    memset(orgs, 0, sizeof orgs);
    memset(leaders, 0, sizeof leaders);
    strcpy(units[0].name, "1st Virginia");
    strcpy(orgs[0].name, "1st Virginia");
    strcpy(leaders[0].name, "D. Vickery");
    // The unit points to its organisation and its leader by index, here entry 0 of each table.
    // Renaming the unit has to reach the organisation through this link.
    units[0].org_addr = 0;
    units[0].leader_addr = 0;
    gUnitDataTable = units;
    gNumUnits = 1;
    gOrgTable = orgs;
    gNumOrgs = 1;
    gLeaderTable = leaders;
    gNumLeaders = 1;
    // With HexWorldMode set, names come from the three tables above. The last part of the test
    // clears it to reach the board's own records.
    HexWorldMode = 1;
    CurrentPlayer = 0;
    CurrentUnit = 0;
    // -1 means that the second panel has no unit, so renaming there must return 0.
    EnemyUnit = -1;

    static char shown[48];
    INT_PTR result = run(IDD_NAME_CHANGE, name_change_dlg_proc, [](HWND d) {
        GetDlgItemTextA(d, IDC_NAME_CHANGE_EDIT, shown, sizeof shown);
        save_shot(d, "name_change_dialog.png");
        SetDlgItemTextA(d, IDC_NAME_CHANGE_EDIT, "Iron Brigade");
        click(d, IDCANCEL);
    });
    EXPECT_EQ(0, result);
    EXPECT_STREQ(shown, "D. Vickery");   // parameter 0: the leader on panel 116
    EXPECT_STREQ(leaders[0].name, "D. Vickery");

    // This dialog is opened without run, because run always passes 0 and the unit's name needs
    // NAME_CHANGE_UNIT_1 as the parameter.
    gStep = [](HWND d) {
        SetDlgItemTextA(d, IDC_NAME_CHANGE_EDIT, "Iron Brigade");
        click(d, IDOK);
    };
    SetTimer(nullptr, 0, 30, find_dialog);
    result = DialogBoxParamA(GlobalInst, MAKEINTRESOURCEA(IDD_NAME_CHANGE), nullptr, name_change_dlg_proc,
                             NAME_CHANGE_UNIT_1);
    EXPECT_EQ(1, result);
    EXPECT_STREQ(units[0].name, "Iron Brigade");
    EXPECT_STREQ(orgs[0].name, "Iron Brigade");

    EXPECT_EQ(1, name_change_store(NAME_CHANGE_LEADER_1, "Brigadier General Smith"));
    // The first 18 characters are kept, and the last of them is the space after "General".
    EXPECT_STREQ(leaders[0].name, "Brigadier General ");
    // The other panel shows no unit: nothing to rename.
    EXPECT_EQ(0, name_change_store(NAME_CHANGE_UNIT_2, "Nobody"));
    gUnitDataTable = nullptr;
    gNumUnits = gNumOrgs = gNumLeaders = 0;
    gOrgTable = nullptr;
    gLeaderTable = nullptr;

    // The board model renames its own unit and leader records.
    HexWorldMode = 0;
    // The board records are shared globals and not tables of this test, so the ones it overwrites
    // are copied here and put back at the end.
    const int saved_count = NumOfUnitsOnBoard;
    const BoardUnitRecord saved_unit = s_unit_data[0];
    const BoardLeaderRecord saved_leader = leader_db_info[3];
    NumOfUnitsOnBoard = 1;
    strcpy(s_unit_data[0].name, "1st Ohio");
    // The leader is found through this index and not through the unit's own position, so the name
    // must come from entry 3.
    s_unit_data[0].leader = 3;
    strcpy(leader_db_info[3].name, "J. Archer");
    char current[48];
    ASSERT_EQ(1, name_change_current(NAME_CHANGE_LEADER_1, current, sizeof current));
    EXPECT_STREQ(current, "J. Archer");
    EXPECT_EQ(1, name_change_store(NAME_CHANGE_UNIT_1, "Iron Brigade of the West Lakes"));
    // The board's unit name keeps 25 characters, again ending in a space.
    EXPECT_STREQ(s_unit_data[0].name, "Iron Brigade of the West ") << "cut to the board record's room";
    EXPECT_EQ(1, name_change_store(NAME_CHANGE_LEADER_1, "Brigadier General Smith"));
    EXPECT_STREQ(leader_db_info[3].name, "Brigadier General ");
    EXPECT_EQ(0, name_change_store(NAME_CHANGE_UNIT_2, "Nobody"));
    s_unit_data[0] = saved_unit;
    leader_db_info[3] = saved_leader;
    NumOfUnitsOnBoard = saved_count;
    HexWorldMode = 1;
}
