// The editor's dialogs from the game's resources: each opens with its
// controls, "Confirm" stores or keeps an invalid value open, and a picture
// of each is saved as build/screens/editor_<name>.png.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <windows.h>

#include "data/battle_info.h"
#include "data/data_paths.h"
#include "data/text_tables.h"
#include "data/unit_tables.h"
#include "data/data_test_util.h"
#include "data/world_grid.h"
#include "editor/dialog_lists.h"
#include "editor/editor_context.h"
#include "editor/editor_dialogs.h"
#include "editor/editor_forms.h"
#include "editor/map_description.h"
#include "editor/order_of_battle.h"
#include "editor/placing_state.h"
#include "editor/tool_palette.h"
#include "editor/world_cells.h"
#include "support/window_picture.h"
#include "res/editor_dialogs.h"
#include "shell/config.h"
#include "shell/errors.h"
#include "shell/game_state.h"
#include "shell/unit_sprites.h"

namespace {

// Message boxes raised by the code under test land here as "caption: text", oldest first. SetUp
// empties the list, so a test can assert both how many boxes appeared and what they said.
std::vector<std::string> gBoxes;
// Stands in for the real message box through gMessageBoxHook. A real box would wait for a person
// and hang the run; this one notes the text and answers IDOK at once, so the caller goes on as if
// OK had been clicked.
int record_box(const char *text, const char *caption, unsigned)
{
    gBoxes.push_back(std::string(caption) + ": " + text);
    return IDOK;
}

// Runs the thread's message queue without waiting. An inner loop empties the queue and the outer
// one repeats that 20 times, which picks up messages posted while earlier ones were handled. There
// is no sleep, so a timer that is not yet due is not waited for.
void pump()
{
    MSG m;
    for (int i = 0; i < 20; i++)
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
}

using window_picture::save_picture;

// Common ground for the dialog tests: a 30 by 30 map, fresh world cells, no labels and recorded
// message boxes. Tables, edit modes and selections are globals that SetUp does not reset, so a
// test that depends on them sets them itself and puts its own counts back.
class Dialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        hInstance = GetModuleHandleA(nullptr);
        ResourceModule = nullptr;
        TopLevelWindow = nullptr;
        gBoxes.clear();
        // Must be in place before a dialog can complain, or a refusal would open a real box and
        // block the test. TearDown takes the hook out again.
        gMessageBoxHook = record_box;
        gMapDesc.xsize = gMapDesc.ysize = 30;
        init_world_cells();
        gNumLabels = 0;
    }
    void TearDown() override { gMessageBoxHook = nullptr; }
    // Opens a dialog modeless, so the call returns and the test can drive it, with 0 as the init
    // parameter. A failure is recorded by EXPECT but a null handle still comes back, hence the
    // ASSERT_NE after most calls. The caller owns the window and destroys it unless the dialog
    // closes itself.
    static HWND open(int id, DLGPROC proc)
    {
        HWND d = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), nullptr, proc, 0);
        EXPECT_NE(d, nullptr) << id;
        if (d) {
            ShowWindow(d, SW_SHOW);
            UpdateWindow(d);
            pump();
        }
        return d;
    }
    // Sends the dialog the WM_COMMAND that a click would cause, then pumps whatever the handler
    // posted. The message goes to the dialog and not to the button, so the button does not change
    // its own check mark and a disabled button would not stop it. SendMessage returns after the
    // handler has finished, including any modal dialog it ran.
    static void press(HWND d, int id)
    {
        SendMessageA(d, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(d, id));
        pump();
    }
};

// Three passes over one dialog: a refused width, an accepted size and a cancelled change. The map
// is 30 wide while the form opens with "50", so the first check also shows that the form does not
// start from the current size.
TEST_F(Dialogs, MapSizeKeepsAnInvalidSizeOpenAndCancelRestores)
{
    HWND d = open(IDD_MAP_SIZE, map_size_dlg_proc);
    ASSERT_NE(d, nullptr);
    char text[16];
    GetDlgItemTextA(d, IDC_MAP_WIDTH, text, sizeof text);
    EXPECT_STREQ(text, "50");
    save_picture(d, "map_size");
    // A width of 24 is refused: the map keeps its 30, exactly one box is recorded and the window
    // survives. The same window then takes 64 by 40, so a refusal must leave the form usable.
    SetDlgItemTextA(d, IDC_MAP_WIDTH, "24");
    press(d, IDOK);
    EXPECT_EQ(gMapDesc.xsize, 30);
    ASSERT_EQ(gBoxes.size(), 1u);
    EXPECT_TRUE(IsWindow(d));
    SetDlgItemTextA(d, IDC_MAP_WIDTH, "64");
    SetDlgItemTextA(d, IDC_MAP_HEIGHT, "40");
    press(d, IDOK);
    EXPECT_EQ(gMapDesc.xsize, 64);
    EXPECT_EQ(gMapDesc.ysize, 40);
    DestroyWindow(d);

    d = open(IDD_MAP_SIZE, map_size_dlg_proc);
    // The size is changed behind the open dialog. A Cancel that merely closed the window would
    // leave 77; the expected 64 has to come from a copy the dialog took when it opened.
    gMapDesc.xsize = 77;
    press(d, IDCANCEL);
    EXPECT_EQ(gMapDesc.xsize, 64) << "Cancel gives back the size the dialog found";
    DestroyWindow(d);
}

// The brigade dialog's unit types are those of the side being edited
// (column 7 of the type table: 0 Confederate, 1 Union, 2 both).
TEST_F(Dialogs, UnitTypeListFollowsTheSide)
{
    // Four rows that separate the two filters. Sides 0, 1, 2, 2 test the side; the last row has
    // side 2 and class 4, so it would fit either side but must appear only when headquarters types
    // are asked for.
    static UnitTypeRecord types[4] = {};
    const char *names[] = {"Rebel Rangers", "Union Sappers", "Infantry", "Supply Train"};
    const int sides[] = {0, 1, 2, 2}, classes[] = {1, 2, 1, 4};
    for (int t = 0; t < 4; t++) {
        types[t].id = t + 1;
        strcpy(types[t].name, names[t]);
        types[t].value_7 = sides[t];
        types[t].unit_class = classes[t];
    }
    UnitTypeRecord *saved = gUnitTypeTable;
    int saved_count = gNumUnitTypes;
    gUnitTypeTable = types, gNumUnitTypes = 4;
    // A bare combo box is enough, as the fill function gets the window handle directly. CBS_SORT
    // orders the entries by name, which is why "Infantry" comes first in the expected lists
    // although it is the third row of the table.
    HWND combo = CreateWindowA("COMBOBOX", "", CBS_DROPDOWNLIST | CBS_SORT, 0, 0, 100, 100, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(combo, nullptr);
    // Joins the entries into one string, each ended by a semicolon, so that a single comparison
    // covers content, order and count. An entry left over from an earlier fill would show up here,
    // because the same combo box is filled three times.
    auto listed = [&]() {
        std::string all;
        char text[64];
        for (int i = 0; i < (int)SendMessageA(combo, CB_GETCOUNT, 0, 0); i++) {
            SendMessageA(combo, CB_GETLBTEXT, i, (LPARAM)text);
            all += std::string(text) + ";";
        }
        return all;
    };
    // Side 0 matches row 0 (side 0) and row 2 (side 2, both). Row 1 belongs to side 1, and row 3
    // is held back because the last argument does not ask for headquarters types.
    fill_unit_type_combo(combo, 0, 0, 0);
    EXPECT_EQ(listed(), "Infantry;Rebel Rangers;");
    fill_unit_type_combo(combo, 1, 0, 0);
    EXPECT_EQ(listed(), "Infantry;Union Sappers;");
    fill_unit_type_combo(combo, 1, 0, 1);
    EXPECT_EQ(listed(), "Supply Train;") << "headquarters types only";
    DestroyWindow(combo);
    // The global table and its count go back together; a count that does not belong to the table
    // would let a later loop run past its end.
    gUnitTypeTable = saved, gNumUnitTypes = saved_count;
}

// The modal map size dialog answered by a timer: the button it presses.
int gMapSizeAnswer;
// Runs from the message loop of the modal dialog, while the test itself is still inside
// new_map_dialog. If the window does not exist yet it returns and the timer tries again 50 ms
// later. Once found, the timer is killed first so that the answer is given once, and the button is
// posted so that this callback returns before the dialog ends.
void CALLBACK answer_map_size(HWND, UINT, UINT_PTR id, DWORD)
{
    HWND d = FindWindowA("#32770", "Map Size");
    if (!d)
        return;
    KillTimer(nullptr, id);
    PostMessageA(d, WM_COMMAND, MAKEWPARAM(gMapSizeAnswer, BN_CLICKED), 0);
}

// Fills the scenario names, organisation count, world mode and map size with known values, cancels
// the size dialog from a timer, and checks that they are unchanged. A return of 0 is the cancelled
// result.
TEST_F(Dialogs, NewMapCancelledLeavesEverythingAsItWas)
{
    strcpy(gBattleInfo.filename, "ashford.scf");
    strcpy(gBattleInfo.full_filename, "The Ashford Crossing");
    alloc_org_table(8);
    // Just the count is set, within the 8 rows allocated; the rows are not filled in. It goes back
    // to 0 at the end so that later tests do not take them for real organisations.
    gNumOrgs = 3;
    HexWorldMode = 0;
    gMapSizeAnswer = IDCANCEL;
    // Must be started before the call below, which does not return until its dialog has been
    // answered. With a null window the system picks the timer id and hands it to the callback,
    // which uses it to stop the timer.
    SetTimer(nullptr, 0, 50, answer_map_size);
    EXPECT_EQ(new_map_dialog(nullptr), 0);
    EXPECT_STREQ(gBattleInfo.filename, "ashford.scf");
    EXPECT_STREQ(gBattleInfo.full_filename, "The Ashford Crossing");
    EXPECT_EQ(gNumOrgs, 3) << "the tables are kept";
    EXPECT_EQ(HexWorldMode, 0);
    EXPECT_EQ(gMapDesc.xsize, 30);
    gNumOrgs = 0;
}

// Takes one name, occupies the following number with a real file, and asks again. The second name
// must step over both the name already handed out, for which no file was made, and the file on
// disk.
TEST_F(Dialogs, NewMapsNeverShareAFileName)
{
    // The result is not checked, since the folder may remain from an earlier run. ScenarioPath
    // ends in a backslash because file names are appended to it directly.
    CreateDirectoryA("newnames", nullptr);
    strcpy(ScenarioPath, "newnames\\");
    char a[20], b[20];
    name_new_scenario(a, sizeof a);
    // A scenario of the folder already holds the next name.
    int next = atoi(a + 3) + 1;
    char taken[64];
    snprintf(taken, sizeof taken, "newnames\\new%d.scf", next);
    FILE *f = fopen(taken, "w");
    ASSERT_NE(f, nullptr);
    fclose(f);
    name_new_scenario(b, sizeof b);
    EXPECT_STRNE(a, b);
    EXPECT_EQ(atoi(b + 3), next + 1) << b;
    DeleteFileA(taken);
}

// Scenario Setup's text and commander buttons open their dialogs; Lift All
// has no meaning from the dialog's fields and stays disabled.
TEST_F(Dialogs, ScenarioSetupTextsAndCommanders)
{
    HWND d = open(IDD_SCENARIO_SETUP, scenario_setup_dlg_proc);
    ASSERT_NE(d, nullptr);
    for (int id : {IDC_SC_DESCRIPTION, IDC_SC_FULL_DESC, IDC_SC_COMMANDERS, IDC_SC_DELETE, IDC_SC_NEW,
                   IDC_SC_LOAD, IDC_SC_SAVE})
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, id))) << id;
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, IDC_SC_LIFT_ALL)));
    save_picture(d, "scenario_setup_buttons");
    DestroyWindow(d);

    strcpy(gBattleInfo.description, "Old words.");
    free(gBattleInfo.text_buffer);
    // The briefing is heap memory: the old one is freed and the new one comes from strdup. A
    // string literal must not be put here, because whoever frees the buffer next would pass it to
    // free.
    gBattleInfo.text_buffer = strdup("FIRST\nsecond line\n");
    // The last argument chooses the text: 1 edits the briefing in text_buffer, 0 the short
    // description. The helper open() always passes 0, so these windows are created directly.
    HWND t = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_SCENARIO_TEXT), nullptr,
                                scenario_text_dlg_proc, 1);
    ASSERT_NE(t, nullptr);
    ShowWindow(t, SW_SHOW);
    pump();
    char text[200];
    GetDlgItemTextA(t, IDC_ST_TEXT, text, sizeof text);
    EXPECT_STREQ(text, "FIRST\r\nsecond line\r\n") << "the briefing as the edit shows it";
    // Line ends are converted both ways. The edit control needs "\r\n" while the scenario keeps
    // "\n", so the blank line typed here as "\r\n\r\n" must be stored as "\n\n".
    SetDlgItemTextA(t, IDC_ST_TEXT, "KELL CROSSING\r\n\r\nHold the ford.");
    save_picture(t, "scenario_full_desc");
    press(t, IDOK);
    ASSERT_NE(gBattleInfo.text_buffer, nullptr);
    EXPECT_STREQ(gBattleInfo.text_buffer, "KELL CROSSING\n\nHold the ford.");
    t = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_SCENARIO_TEXT), nullptr,
                           scenario_text_dlg_proc, 0);
    ASSERT_NE(t, nullptr);
    // The description takes the other path: its line break is not kept but turned into one space,
    // giving "Two brigades at the ford."
    SetDlgItemTextA(t, IDC_ST_TEXT, "Two brigades\r\nat the ford.");
    press(t, IDOK);
    EXPECT_STREQ(gBattleInfo.description, "Two brigades at the ford.") << "one paragraph";

    alloc_leader_table(8);
    gNumLeaders = 0;
    const char *names[] = {"Hale", "Orme", "Carrow", "Vail"};
    // Sides alternate, so Hale and Carrow are side 0, Orme and Vail side 1, and each list must
    // hold two names. Portraits run from 20, which makes Carrow's 22 and Vail's 23, the picture
    // ids expected after Confirm.
    for (int i = 0; i < 4; i++) {
        LeaderRecord l{};
        strcpy(l.name, names[i]);
        l.leader_id = 10 + i;
        l.side = i % 2;
        l.portrait = 20 + i;
        l.leader_org_id = NO_NOTHING;
        append_leader(&l);
    }
    strcpy(gBattleInfo.r_leader_name, "Carrow");
    // No leader has this name, so the dialog has to open with a stored commander that it cannot
    // find in its list.
    strcpy(gBattleInfo.u_leader_name, "Nobody");
    HWND c = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_SCENARIO_COMMANDERS), nullptr,
                                scenario_commanders_dlg_proc, 0);
    ASSERT_NE(c, nullptr);
    ShowWindow(c, SW_SHOW);
    pump();
    HWND confed = GetDlgItem(c, IDC_CMD_CONFED), uni = GetDlgItem(c, IDC_CMD_UNION);
    EXPECT_EQ(SendMessageA(confed, CB_GETCOUNT, 0, 0), 2) << "the side's own leaders";
    EXPECT_EQ(SendMessageA(uni, CB_GETCOUNT, 0, 0), 2);
    SendMessageA(confed, CB_GETLBTEXT, SendMessageA(confed, CB_GETCURSEL, 0, 0), (LPARAM)text);
    EXPECT_STREQ(text, "Carrow") << "the commander chosen before";
    // Selecting by message sends the dialog no CBN_SELCHANGE. The choice therefore reaches the
    // scenario only if the dialog reads the combo box when IDOK arrives.
    SendMessageA(uni, CB_SELECTSTRING, (WPARAM)-1, (LPARAM)"Vail");
    save_picture(c, "scenario_commanders");
    press(c, IDOK);
    EXPECT_STREQ(gBattleInfo.r_leader_name, "Carrow");
    EXPECT_EQ(gBattleInfo.r_leader_gfx_id, 22);
    EXPECT_STREQ(gBattleInfo.u_leader_name, "Vail");
    EXPECT_EQ(gBattleInfo.u_leader_gfx_id, 23);
    gNumLeaders = 0;
}

TEST_F(Dialogs, VictoryPointsAndSupplySource)
{
    // A hex is passed as one number: 505 stands for cell [5][5], as 303 stands for [3][3] in the
    // label test, with one index in the hundreds and the other in the rest.
    gToolHex = 505;
    // Owner 2 means that neither side controls the hex, so "Uncontrolled" must be checked on
    // opening. Pressing the Union button and confirming changes it to 1.
    gWorld[5][5].owner_side = 2;
    gEditorTool = 3;
    HWND d = open(IDD_VICTORY_POINTS, vp_hex_dialog_proc);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(IsDlgButtonChecked(d, IDC_UNCONTROLLED), BST_CHECKED);
    save_picture(d, "victory_points");
    SetDlgItemTextA(d, IDC_VP_CONFED, "12");
    press(d, IDC_SIDE_UNION);
    press(d, IDOK);
    EXPECT_EQ(gWorld[5][5].vp_value[0], 12);
    EXPECT_EQ(gWorld[5][5].owner_side, 1);
    DestroyWindow(d);

    // The same template and procedure serve a second tool: with 23 the title changes and
    // "Uncontrolled" is disabled. The cell still belongs to side 1 from the first half and no side
    // is pressed here, yet the source must be stored for index 1 and not for index 0.
    gEditorTool = 23;
    d = open(IDD_VICTORY_POINTS, vp_hex_dialog_proc);
    char title[64];
    GetWindowTextA(d, title, sizeof title);
    EXPECT_STREQ(title, "Supply Source");
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, IDC_UNCONTROLLED)));
    save_picture(d, "supply_source");
    press(d, IDOK);
    EXPECT_EQ(gWorld[5][5].supply_source[1], 1);
    EXPECT_EQ(gWorld[5][5].supply_source[0], 0);
    DestroyWindow(d);
}

// The label is stored first and the terrain modifier second, both on hex 303, so the two dialogs
// must write different fields of the same cell.
TEST_F(Dialogs, LabelAndTerrainModifier)
{
    gToolHex = 303;
    HWND d = open(IDD_MAP_LABEL, map_label_dialog_proc);
    ASSERT_NE(d, nullptr);
    SetDlgItemTextA(d, IDC_LABEL_TEXT, "Stone Bridge");
    save_picture(d, "map_label");
    press(d, IDOK);
    ASSERT_EQ(gNumLabels, 1);
    EXPECT_STREQ(gMapLabels[0].text, "Stone Bridge");
    // The cell does not hold the bare table index: label 0 is stored as 1000.
    EXPECT_EQ(gWorld[3][3].label_id, 1000);
    DestroyWindow(d);

    gCurTerrMod = 0;
    // A value is planted in entry 71 before the dialog opens. One step left from entry 0 wraps
    // round to 71, and the 4 in the morale field proves that the fields were reloaded for the new
    // entry and not just the number changed.
    gTerrMods[71].morale = 4;
    d = open(IDD_TERRAIN_MOD, terrain_modifier_dlg_proc);
    ASSERT_NE(d, nullptr);
    SendMessageA(d, WM_HSCROLL, SB_LINELEFT, (LPARAM)GetDlgItem(d, IDC_TM_SCROLL));
    pump();
    EXPECT_EQ(gCurTerrMod, 71);
    EXPECT_EQ(GetDlgItemInt(d, IDC_TM_MORALE, nullptr, TRUE), 4u);
    save_picture(d, "terrain_modifier");
    SetDlgItemTextA(d, IDC_TM_MOVEMENT, "2");
    press(d, IDOK);
    EXPECT_EQ(gWorld[3][3].terrain_mod, 71);
    EXPECT_EQ(gTerrMods[71].movement, 2);
    DestroyWindow(d);
}

// Covers the tool palette, then the refusal of an empty leader form and an empty brigade form,
// with the replacement pool opened between them for its picture.
TEST_F(Dialogs, PaletteChoosesToolsAndLeader)
{
    HWND d = open(IDD_TERRAIN_TOOLS, terrain_tool_dlg_proc);
    ASSERT_NE(d, nullptr);
    // Ties the tool table to the resource: an entry of kEditorTools whose button id is missing
    // from the template fails here with its index.
    for (int t = 0; t < NUM_EDITOR_TOOLS; t++)
        ASSERT_NE(GetDlgItem(d, kEditorTools[t].button), nullptr) << t;
    EXPECT_EQ(SendDlgItemMessageA(d, 1148, BM_GETCHECK, 0, 0), 1);
    // As press() bypasses the button itself, the moved check mark has to be the dialog's own work:
    // 1188 gets it and 1148 loses it.
    press(d, 1188);
    EXPECT_EQ(gEditorTool, 15) << "Major Road";
    EXPECT_EQ(SendDlgItemMessageA(d, 1188, BM_GETCHECK, 0, 0), 1);
    EXPECT_EQ(SendDlgItemMessageA(d, 1148, BM_GETCHECK, 0, 0), 0);
    press(d, 1184);
    EXPECT_EQ(gEditorTool, 24) << "Ruins";
    save_picture(d, "terrain_tools");
    DestroyWindow(d);

    gCreateLeader = 1;
    gEditSide = 0;
    d = open(IDD_LEADER, leader_dlg_proc);
    ASSERT_NE(d, nullptr);
    char title[64];
    GetWindowTextA(d, title, sizeof title);
    EXPECT_STREQ(title, "Create Leader");
    save_picture(d, "leader");
    // Compared with the count before the press and not with 0, since leaders may remain from
    // earlier use of the table.
    int before = gNumLeaders;
    press(d, IDC_CONFIRM_BRIGADE);
    EXPECT_EQ(gNumLeaders, before) << "an empty form stays open";
    EXPECT_TRUE(IsWindow(d));
    DestroyWindow(d);

    d = open(IDD_POOL, replacement_pool_dlg_proc);
    ASSERT_NE(d, nullptr);
    save_picture(d, "replacement_pool");
    DestroyWindow(d);
    gCreateUnit = 1;
    gEditLevel = 2;
    d = open(IDD_BRIGADE, brigade_dlg_proc);
    ASSERT_NE(d, nullptr);
    GetWindowTextA(d, title, sizeof title);
    EXPECT_STREQ(title, "Create Unit");
    save_picture(d, "brigade");
    press(d, IDC_CONFIRM_BRIGADE);
    EXPECT_TRUE(IsWindow(d)) << "nothing chosen: the dialog stays";
    DestroyWindow(d);
}

// Two branches and nine ranks for the leader dialogs, in place of the
// game's tables while a test runs.
struct LeaderTables {
    // The tables live inside this object and the globals point into it, so it must outlive the
    // dialogs that read them. The saved values are member initialisers and are taken before the
    // constructor body replaces the globals.
    BranchRecord branches[2] = {};
    RankRecord ranks[9] = {};
    BranchRecord *saved_branches = gBranchTable;
    RankRecord *saved_ranks = gRankTable;
    int saved_num_branches = gNumBranches, saved_num_ranks = gNumRanks;
    LeaderTables()
    {
        branches[0].id = 1, strcpy(branches[0].name, "Infantry");
        branches[1].id = 2, strcpy(branches[1].name, "Cavalry");
        for (int r = 0; r < 9; r++) {
            ranks[r].id = r + 1;
            // Ranks are named by id and found by row, so row 4 reads "Rank 5". The organisation
            // test relies on that offset.
            snprintf(ranks[r].name, sizeof ranks[r].name, "Rank %d", r + 1);
        }
        gBranchTable = branches, gNumBranches = 2;
        gRankTable = ranks, gNumRanks = 9;
    }
    // Restoring in the destructor also covers a failed ASSERT, which leaves the test function
    // early.
    ~LeaderTables()
    {
        gBranchTable = saved_branches, gNumBranches = saved_num_branches;
        gRankTable = saved_ranks, gNumRanks = saved_num_ranks;
    }
};

// The side buttons choose a new leader's side, not the side of the dialog
// that opened the leader dialog; an edited leader keeps his side and branch
// whatever the opener had chosen.
TEST_F(Dialogs, LeaderDialogKeepsTheOpenersSideAndTheEditedLeadersBranch)
{
    LeaderTables tables;
    alloc_leader_table(4);
    gNumLeaders = gNumOrgs = gNumUnits = 0;
    gMaxLeaderId[0] = gMaxLeaderId[1] = 0;
    // Cancel comes first because the leader count carries over: it must still be 0 after the first
    // case and 1 after the second.
    struct Case { int button; int confirm; int leaders; } cases[] = {
        {IDCANCEL, 0, 0}, {IDC_CONFIRM_BRIGADE, 1, 1},
    };
    for (const Case &c : cases) {
        // Branch selection 1 is a list position; row 1 of the branch table has id 2, which is what
        // the stored leader must show.
        gEditSide = 0, gCreateLeader = 1, gLeaderBranchSel = 1;
        HWND d = open(IDD_LEADER, leader_dlg_proc);
        ASSERT_NE(d, nullptr);
        press(d, IDC_SIDE_UNION);
        SetDlgItemTextA(d, IDC_LD_NAME, "Vail");
        for (int id : {IDC_LD_INFLUENCE, IDC_LD_ORG, IDC_LD_LOYALTY, IDC_LD_HEALTH})
            SetDlgItemTextA(d, id, "50");
        press(d, c.button);
        EXPECT_EQ(gNumLeaders, c.leaders) << c.button;
        EXPECT_EQ(gEditSide, 0) << "the opener's side comes back, " << c.button;
        DestroyWindow(d);
    }
    ASSERT_EQ(gNumLeaders, 1);
    EXPECT_EQ(gLeaderTable[0].side, 1) << "the new leader has the side chosen";
    EXPECT_EQ(gLeaderTable[0].branch_id, 2);

    // Edited from a dialog of the other side with another branch chosen.
    gEditSide = 0, gCreateLeader = 0, gEditLeader = 0, gLeaderBranchSel = 0;
    HWND d = open(IDD_LEADER, leader_dlg_proc);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(chosen_index(GetDlgItem(d, IDC_LD_BRANCH)), 1);
    EXPECT_EQ(IsDlgButtonChecked(d, IDC_SIDE_UNION), BST_CHECKED);
    SetDlgItemTextA(d, IDC_LD_LOYALTY, "70");
    press(d, IDC_CONFIRM_BRIGADE);
    EXPECT_EQ(gLeaderTable[0].loyalty, 70);
    EXPECT_EQ(gLeaderTable[0].side, 1);
    EXPECT_EQ(gLeaderTable[0].branch_id, 2) << "the branch stays";
    EXPECT_EQ(gEditSide, 0);
    DestroyWindow(d);
    gNumLeaders = 0;
}

// The modal leader dialog opened from the pool, answered by a timer: the
// branch it shows first.
int gPoolLeaderBranch = -2;
// Reads the branch while the dialog still stands, then cancels so that no leader is added. It
// looks for the title "Create Leader", so a form opened for editing under another title would not
// be answered.
void CALLBACK answer_leader_dialog(HWND, UINT, UINT_PTR id, DWORD)
{
    HWND d = FindWindowA("#32770", "Create Leader");
    if (!d)
        return;
    KillTimer(nullptr, id);
    gPoolLeaderBranch = chosen_index(GetDlgItem(d, IDC_LD_BRANCH));
    PostMessageA(d, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

// A leader created from the pool or from the organisation dialog starts in
// the branch of the organisation's unit type, so that he can join it.
TEST_F(Dialogs, NewLeadersStartInTheOrganisationsBranch)
{
    LeaderTables tables;
    static UnitTypeRecord types[2] = {};
    types[0].id = 1, strcpy(types[0].name, "Infantry"), types[0].branch_addr = 0;
    types[1].id = 2, strcpy(types[1].name, "Cavalry"), types[1].branch_addr = 1;
    UnitTypeRecord *saved = gUnitTypeTable;
    int saved_count = gNumUnitTypes;
    gUnitTypeTable = types, gNumUnitTypes = 2;
    alloc_org_table(2);
    alloc_leader_table(2);
    gNumOrgs = gNumLeaders = gNumUnits = 0;
    OrgRecord o{};
    strcpy(o.name, "Cavalry Corps");
    o.org_id = 1, o.org_level = 0, o.unittype_id = 2, o.unittype_index = 1;
    // The _addr fields hold table rows and the _id fields hold record ids. Zero is a valid row, so
    // a missing link must be written as NO_NOTHING; the zeros of a fresh record would point at row
    // 0.
    o.leader_addr = NO_NOTHING, o.weapon_addr = NO_NOTHING;
    for (int k = 0; k < 4; k++)
        o.pool_leader_id[k] = o.pool_leader_addr[k] = NO_NOTHING;
    append_org(&o);
    struct Case { int dialog; DLGPROC proc; int button; } cases[] = {
        {IDD_POOL, replacement_pool_dlg_proc, IDC_PL_CREATE},
        {IDD_UNIT_ORG, unit_org_dlg_proc, IDC_ORG_LEADER},
    };
    for (const Case &c : cases) {
        // The branch selection is reset to 0 before both dialogs, so the expected 1 must come from
        // the organisation: its type is row 1, whose branch_addr is 1.
        gEditOrg = 0, gEditSide = 0, gLeaderBranchSel = 0, gPoolLeaderBranch = -2;
        HWND d = open(c.dialog, c.proc);
        ASSERT_NE(d, nullptr);
        if (c.dialog == IDD_UNIT_ORG) {
            HWND corps = GetDlgItem(d, IDC_ORG_CORPS);
            // LB_SETCURSEL does not notify the parent, so the LBN_SELCHANGE that a click would
            // cause is sent by hand. Without it the dialog would not learn that a corps was
            // chosen.
            SendMessageA(corps, LB_SETCURSEL, 0, 0);
            SendMessageA(d, WM_COMMAND, MAKEWPARAM(IDC_ORG_CORPS, LBN_SELCHANGE), (LPARAM)corps);
        }
        UINT_PTR timer = SetTimer(nullptr, 0, 50, answer_leader_dialog);
        press(d, c.button);
        // Harmless if the callback has already stopped the timer. If the leader dialog did not
        // open, this keeps the timer from firing into the next case.
        KillTimer(nullptr, timer);
        EXPECT_EQ(gPoolLeaderBranch, 1) << "Cavalry, from dialog " << c.dialog;
        DestroyWindow(d);
    }
    gUnitTypeTable = saved, gNumUnitTypes = saved_count;
    gNumOrgs = 0;
}

// Selects a corps with every link filled, then its division with none, and reads the same fields
// after both. The division's expected blanks are the point: a field that is not cleared would
// still show the corps' commander, type or weapon.
TEST_F(Dialogs, OrganisationListsFollowTheChoice)
{
    alloc_org_table(4);
    gNumOrgs = 0;
    OrgRecord c{}, d{};
    strcpy(c.name, "II Corps");
    c.org_id = 1, c.org_level = 0, c.side = 0;
    strcpy(d.name, "Blake's Division");
    // The division names its corps twice, by id 1 and by table row 0. Both must agree with the
    // corps appended first.
    d.org_id = 2, d.org_level = 1, d.side = 0, d.corps_id = 1, d.corps_addr = 0;
    // The corps' commander and its unit type and weapon, as linked.
    LeaderTables tables;
    static UnitTypeRecord types[1] = {};
    static WeaponRecord weapons[1] = {};
    types[0].id = 1, strcpy(types[0].name, "Infantry");
    weapons[0].id = 1, strcpy(weapons[0].name, "Rifle");
    UnitTypeRecord *saved_types = gUnitTypeTable;
    WeaponRecord *saved_weapons = gWeaponTable;
    int saved_num_types = gNumUnitTypes, saved_num_weapons = gNumWeapons;
    gUnitTypeTable = types, gNumUnitTypes = 1;
    gWeaponTable = weapons, gNumWeapons = 1;
    alloc_leader_table(1);
    gNumLeaders = 0;
    LeaderRecord l{};
    strcpy(l.name, "Hale");
    // The ratings 11, 22, 33 and 44 all differ, so two fields shown in each other's place would be
    // noticed. Rank row 4 must appear as "Rank 5".
    l.leader_id = 31, l.rank_addr = 4, l.influence = 11, l.leader_org_rating = 22, l.loyalty = 33;
    l.health_rating = 44;
    append_leader(&l);
    c.leader_addr = 0, c.unittype_index = 0, c.weapon_addr = 0;
    d.leader_addr = NO_NOTHING, d.unittype_index = NO_NOTHING, d.weapon_addr = NO_NOTHING;
    append_org(&c);
    append_org(&d);
    gEditSide = 0;
    HWND dlg = open(IDD_UNIT_ORG, unit_org_dlg_proc);
    ASSERT_NE(dlg, nullptr);
    HWND corps = GetDlgItem(dlg, IDC_ORG_CORPS), division = GetDlgItem(dlg, IDC_ORG_DIVISION);
    EXPECT_EQ(SendMessageA(corps, LB_GETCOUNT, 0, 0), 1);
    EXPECT_EQ(SendMessageA(division, LB_GETCOUNT, 0, 0), 0) << "no corps chosen yet";
    SendMessageA(corps, LB_SETCURSEL, 0, 0);
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDC_ORG_CORPS, LBN_SELCHANGE), (LPARAM)corps);
    pump();
    EXPECT_EQ(SendMessageA(division, LB_GETCOUNT, 0, 0), 1);
    auto shown = [&](int id) {
        char text[64] = "";
        GetDlgItemTextA(dlg, id, text, sizeof text);
        return std::string(text);
    };
    // One row per control: its id, then the text expected for the corps and for the division. Only
    // the name and the organisation id have a value in both columns.
    struct Field { int id; const char *corps, *division; } fields[] = {
        {1199, "Hale", ""}, {1200, "Rank 5", ""}, {1201, "11", ""}, {1202, "22", ""}, {1203, "33", ""},
        {1204, "44", ""}, {1205, "31", ""}, {1206, "II Corps", "Blake's Division"}, {1208, "Infantry", ""},
        {1209, "Rifle", ""}, {1217, "1", "2"},
    };
    for (const Field &f : fields)
        EXPECT_EQ(shown(f.id), f.corps) << f.id;
    save_picture(dlg, "unit_organization");
    SendMessageA(division, LB_SETCURSEL, 0, 0);
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDC_ORG_DIVISION, LBN_SELCHANGE), (LPARAM)division);
    pump();
    for (const Field &f : fields)
        EXPECT_EQ(shown(f.id), f.division) << "nothing left of the corps in " << f.id;
    DestroyWindow(dlg);
    gUnitTypeTable = saved_types, gNumUnitTypes = saved_num_types;
    gWeaponTable = saved_weapons, gNumWeapons = saved_num_weapons;
    gNumOrgs = gNumLeaders = 0;
}

// "Place" readies the chosen organisation for the next map click; a unit
// already on the map is not placed twice, a commander may be attached again.
TEST_F(Dialogs, OrganisationPlacedOnce)
{
    alloc_org_table(2);
    alloc_unit_table(2);
    gNumOrgs = gNumUnits = gNumLeaders = 0;
    OrgRecord c{}, d{};
    strcpy(c.name, "II Corps");
    c.org_id = 1, c.org_level = 0, c.side = 0;
    strcpy(d.name, "Blake's Division");
    d.org_id = 2, d.org_level = 1, d.side = 0, d.corps_id = 1, d.corps_addr = 0;
    append_org(&c);
    append_org(&d);
    gBattleInfo.level = 2;
    // Traced in order: a corps not on the map is readied without a box; the same corps with a unit
    // on the map is refused with one box; a division with a unit on the map is readied again.
    struct Case { int level; int placed; int active; int boxes; } cases[] = {
        {0, 0, 1, 0}, {0, 1, 0, 1}, {1, 1, 1, 0},
    };
    for (const Case &k : cases) {
        gBoxes.clear();
        gPlacingActive = 0;
        gNumUnits = 0;
        if (k.placed) {
            UnitDataRecord u{};
            // The level also serves as the table row, since the corps was appended as row 0 and
            // the division as row 1. The unit is tied to its organisation by org_id.
            u.unit_id = 1000, u.org_id = gOrgTable[k.level].org_id, u.side = 0;
            append_unit(&u);
        }
        gEditSide = 0;
        HWND dlg = open(IDD_UNIT_ORG, unit_org_dlg_proc);
        ASSERT_NE(dlg, nullptr);
        // Choices go from the top down, because the division list stays empty until a corps is
        // chosen.
        for (int level = 0; level <= k.level; level++) {
            HWND list = GetDlgItem(dlg, level ? IDC_ORG_DIVISION : IDC_ORG_CORPS);
            SendMessageA(list, LB_SETCURSEL, 0, 0);
            SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(level ? IDC_ORG_DIVISION : IDC_ORG_CORPS, LBN_SELCHANGE),
                         (LPARAM)list);
        }
        press(dlg, IDC_ORG_PLACE);
        EXPECT_EQ(gPlacingActive, k.active) << k.level << " " << k.placed;
        // An ASSERT, since the next check reads gBoxes[0] and must not do so on an empty list.
        ASSERT_EQ((int)gBoxes.size(), k.boxes) << k.level << " " << k.placed;
        if (k.boxes)
            EXPECT_EQ(gBoxes[0], "error: That unit is on the map already.");
        EXPECT_EQ(gNumUnits, k.placed) << "nothing is put down yet";
        DestroyWindow(dlg);
    }
    gPlacingActive = 0;
    gNumOrgs = gNumUnits = 0;
}

// A brigade made through the dialog over the game's own tables.
TEST_F(Dialogs, BrigadeThroughTheDialog)
{
    ASSERT_TRUE(copy_sample_tables("tables\\", VORTREL_FIXTURES "/data"));
    strcpy(TablePath, "tables\\");
    gMessageBoxHook = record_box;
    ASSERT_EQ(load_text_tables(), 0);
    alloc_org_table(8);
    alloc_leader_table(8);
    alloc_unit_table(8);
    gNumOrgs = gNumLeaders = gNumUnits = 0;
    int infantry = -1;
    // Stops at the first type of class 1. The row is looked up because the loaded table decides
    // where infantry stands.
    for (int t = 0; t < gNumUnitTypes && infantry < 0; t++)
        if (gUnitTypeTable[t].unit_class == 1)
            infantry = t;
    ASSERT_GE(infantry, 0);
    const char *names[] = {"Hale", "Orme", "Carrow"};
    for (int i = 0; i < 3; i++) {
        LeaderRecord l{};
        strcpy(l.name, names[i]);
        l.leader_id = 10 + i;
        // The leaders get the branch of the infantry type, reached through its branch row, so that
        // they fit the brigade made below. Three are needed: one for the corps, one for the
        // division and Carrow for the brigade.
        l.branch_id = gBranchTable[gUnitTypeTable[infantry].branch_addr].id;
        l.leader_org_id = NO_NOTHING;
        append_leader(&l);
    }
    relink_tables();
    gEditSide = 0;
    // A corps and a division to hold the brigade.
    BrigadeForm f{};
    f.type_index = 0, f.weapon_index = 0, f.leader_index = 0;
    strcpy(f.name, "I Corps"), strcpy(f.command_name, "I Corps");
    strcpy(f.men, "1"), strcpy(f.orig_men, "1"), strcpy(f.organization, "50"), strcpy(f.health, "50");
    strcpy(f.quality, "50"), strcpy(f.experience, "50"), strcpy(f.supply, "1"), strcpy(f.turn, "0");
    gCreateUnit = 1, gEditLevel = 0;
    ASSERT_EQ(store_brigade_form(&f), 1) << (gBoxes.empty() ? "" : gBoxes.back());
    strcpy(f.name, "1st Division");
    f.leader_index = 1;
    gEditLevel = 1, gEditCorps = 0;
    ASSERT_EQ(store_brigade_form(&f), 1);
    relink_tables();

    // The organisation dialog stays open under the brigade dialog.
    HWND org = open(IDD_UNIT_ORG, unit_org_dlg_proc);
    ASSERT_NE(org, nullptr);
    EXPECT_EQ(SendDlgItemMessageA(org, IDC_ORG_BRIGADE, LB_GETCOUNT, 0, 0), 0);
    // Parents are given as rows of the organisation table: the corps was stored as row 0 and the
    // division as row 1. Level 2 makes the new unit a brigade.
    gCreateUnit = 1, gEditLevel = 2, gEditCorps = 0, gEditDivision = 1;
    HWND d = open(IDD_BRIGADE, brigade_dlg_proc);
    ASSERT_NE(d, nullptr);
    HWND types = GetDlgItem(d, IDC_BR_TYPE);
    // The position in the list need not be the table row, so the entry is found by its item data,
    // which holds the row. The CBN_SELCHANGE below then has to be sent by hand for the weapon and
    // leader lists to be filled.
    for (int i = 0; i < (int)SendMessageA(types, CB_GETCOUNT, 0, 0); i++)
        if ((int)SendMessageA(types, CB_GETITEMDATA, i, 0) == infantry)
            SendMessageA(types, CB_SETCURSEL, i, 0);
    SendMessageA(d, WM_COMMAND, MAKEWPARAM(IDC_BR_TYPE, CBN_SELCHANGE), (LPARAM)types);
    pump();
    EXPECT_GT(SendDlgItemMessageA(d, IDC_BR_WEAPON, CB_GETCOUNT, 0, 0), 0);
    EXPECT_GT(SendDlgItemMessageA(d, IDC_BR_LEADER, CB_GETCOUNT, 0, 0), 0) << "Carrow is free";
    char text[64];
    GetDlgItemTextA(d, IDC_BR_COMMAND, text, sizeof text);
    EXPECT_GT(strlen(text), 0u) << "the command structure of the parents";
    // The present strength of 950 exceeds the original 900, so the first Confirm must store
    // nothing and leave two organisations. With 850 the same form is accepted and becomes the
    // third, row 2.
    const int fields[][2] = {{IDC_BR_ORIG_MEN, 900}, {IDC_BR_MEN, 950}, {IDC_BR_ORG, 60}, {IDC_BR_HEALTH, 70},
                             {IDC_BR_QUALITY, 55}, {IDC_BR_EXP, 30}, {IDC_BR_TURN, 0}};
    for (const auto &x : fields)
        SetDlgItemInt(d, x[0], x[1], FALSE);
    save_picture(d, "brigade_filled");
    press(d, IDC_CONFIRM_BRIGADE);
    EXPECT_EQ(gNumOrgs, 2) << "more men than at the start: refused";
    EXPECT_TRUE(IsWindow(d));
    SetDlgItemInt(d, IDC_BR_MEN, 850, FALSE);
    press(d, IDC_CONFIRM_BRIGADE);
    ASSERT_EQ(gNumOrgs, 3);
    const OrgRecord &b = gOrgTable[2];
    EXPECT_EQ(b.org_level, 2);
    EXPECT_EQ(b.men, 850);
    EXPECT_EQ(b.orig_men, 900);
    // No morale is entered in the form, yet the stored brigade must have this value.
    EXPECT_EQ(b.morale, 90);
    EXPECT_EQ(b.corps_id, gOrgTable[0].org_id);
    EXPECT_EQ(b.division_id, gOrgTable[1].org_id);
    EXPECT_EQ(b.brigade_id, b.org_id);
    EXPECT_EQ(b.unittype_id, gUnitTypeTable[infantry].id);
    EXPECT_NE(strstr(b.name, "Carrow"), nullptr) << b.name;
    pump();
    EXPECT_FALSE(IsWindow(d)) << "Confirm closes the dialog";
    // The new brigade shows at once in the organisation dialog, chosen.
    HWND brigades = GetDlgItem(org, IDC_ORG_BRIGADE);
    ASSERT_EQ(SendMessageA(brigades, LB_GETCOUNT, 0, 0), 1);
    // The item data is again a table row, so 2 is the brigade just stored. The test sends the
    // organisation dialog nothing in between; the list must have been refreshed by the brigade
    // dialog's Confirm.
    EXPECT_EQ(SendMessageA(brigades, LB_GETITEMDATA, SendMessageA(brigades, LB_GETCURSEL, 0, 0), 0), 2);
    DestroyWindow(org);
    gNumOrgs = gNumLeaders = 0;
}

}  // namespace
