// The menu commands and their effect on the game, the accelerator table
// and the check marks of the menu refresh.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "TOLV/main_window.h"
#include "TOLV/program.h"
#include "board/board_tables.h"
#include "editor/placing_state.h"
#include "modem/modem_game.h"
#include "res/resource.h"
#include "rules/order_bus.h"
#include "screens/button_bars.h"
#include "screens/screen_services.h"
#include "data/campaign_files.h"
#include "data/unit_tables.h"
#include "screens/generic_window.h"
#include "shell/hex_terrain_graphics.h"
#include "screens/ui_windows.h"
#include "shell/box_script.h"
#include "shell/config.h"
#include "shell/game_messages.h"
#include "shell/game_state.h"
#include "shell/menu_state.h"
#include "shell/message_texts.h"
#include "shell/phases.h"
#include "shell/sound.h"

namespace {

// Sends menu commands to a bare window and reads the results from the game's globals, the bytes of
// "flags.cfg", the recorded message boxes and the menu handles themselves. test_top_proc passes
// WM_COMMAND to main_menu_command, and the Menu fixture puts the shared globals into a known state
// before its tests. A box's answer has to be in gBoxAnswers before the command is sent, because
// the send returns only when the command is finished; gShownBoxes is read afterwards. MenuRefresh
// builds on that fixture with a bar of its own for update_menu_items, while the accelerator test
// needs no window.
LRESULT CALLBACK test_top_proc(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    // Only commands reach the game. Timer messages sent to this window end in DefWindowProcA,
    // which is why the turn limit test calls main_wnd_proc itself.
    if (m == WM_COMMAND)
        return main_menu_command(w, m, wp, lp);
    return DefWindowProcA(w, m, wp, lp);
}

// Gives one byte of the saved options as 0 to 255, or -1 when the file is missing or too short for
// the index. At most 31 bytes are read, so index 30 is the last that can give a value. The index
// must not be negative.
int flags_byte(int index)
{
    FILE *f = fopen("flags.cfg", "rb");
    // A missing file is an ordinary result here: OptionCommands deletes the file first and takes
    // -1 as proof that a command saved nothing.
    if (!f)
        return -1;
    unsigned char bytes[31] = {};
    size_t n = fread(bytes, 1, sizeof bytes, f);
    fclose(f);
    return index < (int)n ? bytes[index] : -1;
}

// The state under test is global, so each test starts from the values set in SetUp and not from
// what the test before it left. A test that changes a global not listed there has to put it back
// itself.
class Menu : public ::testing::Test {
protected:
    // Runs once per suite, and again for MenuRefresh, which inherits it. The second RegisterClassA
    // then fails because the class exists already; the first registration stays in force, so the
    // result is not checked.
    static void SetUpTestSuite()
    {
        // Menus, strings and window classes all come from the test program's own module, so this
        // handle has to be set before the calls below.
        GlobalInst = GetModuleHandleA(nullptr);
        ResourceModule = GlobalInst;
        load_string_table();
        register_window_classes();
        WNDCLASSA cls = {};
        cls.lpfnWndProc = test_top_proc;
        cls.hInstance = GlobalInst;
        cls.lpszClassName = "MenuTestTop";
        RegisterClassA(&cls);
    }
    void SetUp() override
    {
        // From here boxes are recorded in gShownBoxes and answered from gBoxAnswers, so no test
        // waits for a user. Tests expect exact box counts without clearing the list, and so rely
        // on this call for an empty start.
        install_box_script();
        // Created without WS_VISIBLE, so nothing appears on the screen; SetMenu and GetMenu work
        // on a hidden window all the same.
        TopLevelWindow = CreateWindowA("MenuTestTop", "menu test", WS_OVERLAPPEDWINDOW, 0, 0, 646,
                                       484, nullptr, nullptr, GlobalInst, nullptr);
        // A failure here skips the test body, but TearDown still runs.
        ASSERT_NE(nullptr, TopLevelWindow);
        GameMenu = LoadMenuA(GlobalInst, MAKEINTRESOURCEA(IDM_GAME_MENU));
        EditorMenu = LoadMenuA(GlobalInst, MAKEINTRESOURCEA(IDM_EDITOR_MENU));
        // Only the game menu is attached. The editor menu stays loose until editor mode swaps it
        // in.
        SetMenu(TopLevelWindow, GameMenu);
        MenuBarShown = 1;
        gEditMode = 0;
        set_game_option_defaults();
        // Wipes the options just set, so that every switch starts at 0 and a toggle is seen as 0
        // to 1. Only what set_game_option_defaults stores outside GameOptions survives this line.
        memset(&GameOptions, 0, sizeof GameOptions);
        GameOptions.FOW = 1;
        TurnTimeLimit = 0;
        CurrentPhase = PHASE_BATTLE_FIRST_HALF;
        CurrentPlayer = 0;
        // The same value that IDM_AI_OFF sets, so no side is played by the computer.
        GameType = 3;
        AutoPlay = 0;
        modem_game = 0;
        LocalSide = 0;
        HexWorldMode = 0;
        gPlacingActive = 0;
        RestoreMenuBar = 0;
        undo_available = 0;
        SoundFxOff = MusicOff = SoundMenuOff = NoVideos = 0;
    }
    void TearDown() override
    {
        // The phase is left while the top window and its menus still exist, since a command may
        // have moved the game to another phase.
        leave_phase(CurrentPhase, -1);
        // DestroyWindow also destroys a menu that is attached. Taking the bar off first means each
        // of the two menus is destroyed exactly once, by the calls below, whichever one was
        // showing.
        SetMenu(TopLevelWindow, nullptr);
        DestroyMenu(GameMenu);
        DestroyMenu(EditorMenu);
        GameMenu = EditorMenu = nullptr;
        DestroyWindow(TopLevelWindow);
        TopLevelWindow = nullptr;
        gEditMode = 0;
        CurrentPhase = -1;
    }
    // SendMessageA returns after the handler has finished, so the next line of a test can check
    // the result. A zero high word in wParam is what a choice from a menu sends.
    void command(int id) { SendMessageA(TopLevelWindow, WM_COMMAND, id, 0); }
};

// The cases run in order and build on each other: play_level goes 0, 2, 1, 0, music_mode goes 0,
// 1, 2, 0 and TurnTimeLimit goes 0, 10, 0. Moving or dropping a row breaks the "before" value of a
// later one.
TEST_F(Menu, OptionCommands)
{
    struct Case {
        int id;
        std::function<int()> value;
        int before, after;
        int flags_index;   // -1: not saved
    } cases[] = {
        {IDM_GRID, [] { return (int)GameOptions.grid; }, 0, 1, 29},
        {IDM_RANGE_GRAYOUT, [] { return (int)GameOptions.range_grayout; }, 0, 1, 24},
        {IDM_ADVANCED, [] { return (int)GameOptions.play_level; }, 0, 2, 8},
        {IDM_INTERMEDIATE, [] { return (int)GameOptions.play_level; }, 2, 1, 8},
        {IDM_BEGINNER, [] { return (int)GameOptions.play_level; }, 1, 0, 8},
        {IDM_TOGGLE_COMBAT_RPT, [] { return (int)GameOptions.after_combat_report; }, 0, 1, 12},
        {IDM_TOGGLE_AUTO_SELECT, [] { return (int)GameOptions.auto_select; }, 0, 1, 21},
        {IDM_TOGGLE_SFX, [] { return (int)GameOptions.sound_effects; }, 0, 1, 19},
        {IDM_TOGGLE_MUSIC, [] { return (int)GameOptions.music; }, 0, 1, 18},
        {IDM_TOGGLE_VIDEO, [] { return (int)GameOptions.video_clips; }, 0, 1, 25},
        {IDM_ALTERNATE_MUSIC, [] { return (int)GameOptions.music_mode; }, 0, 1, 20},
        {IDM_RANDOM_MUSIC, [] { return (int)GameOptions.music_mode; }, 1, 2, 20},
        {IDM_HISTORICAL_MUSIC, [] { return (int)GameOptions.music_mode; }, 2, 0, 20},
        {IDM_TOGGLE_LOS, [] { return (int)GameOptions.LOS; }, 0, 1, 10},
        {IDM_TOGGLE_LOF, [] { return (int)GameOptions.LOF; }, 0, 1, 9},
        {IDM_EOT_CONF_RESUPPLY, [] { return (int)GameOptions.eot_resupply[0]; }, 0, 1, 0},
        {IDM_AUTO_RESOLUTION, [] { return (int)GameOptions.auto_resolution; }, 0, 1, -1},
        {IDM_TIME_10, [] { return TurnTimeLimit; }, 0, 10, -1},
        {IDM_TIME_NONE, [] { return TurnTimeLimit; }, 10, 0, -1},
        {IDM_TIMES_DEFENDED, [] { return TimesDefendedMarkers; }, 0, 1, -1},
    };
    for (const Case &c : cases) {
        // With the old file gone, whatever flags_byte finds was written by this one command.
        remove("flags.cfg");
        EXPECT_EQ(c.before, c.value()) << c.id;
        command(c.id);
        EXPECT_EQ(c.after, c.value()) << c.id;
        if (c.flags_index >= 0) {
            EXPECT_EQ(c.after, flags_byte(c.flags_index)) << c.id;
        } else {
            // Any file with at least one byte would give 0 or more here, so -1 means that no
            // options were written.
            EXPECT_EQ(-1, flags_byte(0)) << c.id << " saved the options";
        }
    }
    // The last row of the table left this option on, so its menu item must carry the mark now.
    EXPECT_TRUE(menu_item_checked(IDM_TIMES_DEFENDED));
    EXPECT_TRUE(gShownBoxes.empty());
}

// Turning the fog off also clears LOS. The second command brings back FOW; what it does to LOS is
// not checked.
TEST_F(Menu, FullVisibilityClearsLineOfSight)
{
    GameOptions.FOW = 1;
    GameOptions.LOS = 1;
    command(IDM_FULL_VISIBILITY);
    EXPECT_EQ(0, GameOptions.FOW);
    EXPECT_EQ(0, GameOptions.LOS);
    command(IDM_FULL_VISIBILITY);
    EXPECT_EQ(1, GameOptions.FOW);
}

TEST_F(Menu, EscapeEndsAPlacement)
{
    gPlacingActive = 1;
    command(IDM_ESCAPE);
    EXPECT_EQ(0, gPlacingActive);
}

// The local side is 0 and the turn belongs to side 1, so the command must change nothing and show
// one box.
TEST_F(Menu, ResupplyOfTheOtherSideIsRefused)
{
    CurrentPlayer = 1;
    command(IDM_EOT_CONF_RESUPPLY);
    EXPECT_EQ(0, GameOptions.eot_resupply[0]);
    ASSERT_EQ(1u, gShownBoxes.size());
    // A find result of 0 means the box text begins with these words; text without them gives npos
    // and fails.
    EXPECT_EQ(0u, gShownBoxes[0].text.find("Nice Try, BUT"));
}

TEST_F(Menu, ReportsHideTheMenuBarAndChangePhase)
{
    struct Case { int id, phase; } cases[] = {
        {IDM_COMMAND_TENT, 978}, {IDM_CASUALTY_REPORT, 988}, {IDM_REINF_REPORT, 989},
        {IDM_OBJECTIVES_REPORT, 992}, {IDM_COMMAND_MAP, 981},
    };
    for (const Case &c : cases) {
        // The phase has to go back for each case: 978, reached by the first one, is among the
        // phases that ignore commands, so the next report would never open.
        CurrentPhase = PHASE_BATTLE_FIRST_HALF;
        // The report before hid the bar. It is shown again and RestoreMenuBar cleared, so that the
        // 0 and the 1 checked below come from this command.
        set_menu_bar(0, 1);
        RestoreMenuBar = 0;
        command(c.id);
        EXPECT_EQ(c.phase, CurrentPhase) << c.id;
        EXPECT_EQ(1, RestoreMenuBar) << c.id;
        EXPECT_EQ(0, MenuBarShown) << c.id;
        EXPECT_EQ(nullptr, GetMenu(TopLevelWindow)) << c.id;
    }
}

// The grid switch would show in GameOptions and a save in the phase or in a box, so an unchanged
// state means that both commands were dropped.
TEST_F(Menu, FullScreenPhasesIgnoreCommands)
{
    for (int phase : {982, 978, 996, 945, 6}) {
        CurrentPhase = phase;
        command(IDM_GRID);
        command(IDM_SAVE_GAME);
        EXPECT_EQ(0, GameOptions.grid) << phase;
        EXPECT_EQ(phase, CurrentPhase);
    }
    // Back in a battle phase, so that the two ids below are not dropped merely because of the
    // phase.
    CurrentPhase = PHASE_BATTLE_FIRST_HALF;
    command(40179);   // outside the range
    command(40155);   // an item without an action
    EXPECT_TRUE(gShownBoxes.empty());
}

TEST_F(Menu, ExitAndNewAskFirst)
{
    // Answering No must leave the phase as it was.
    gBoxAnswers = {IDNO};
    command(IDM_EXIT);
    ASSERT_EQ(1u, gShownBoxes.size());
    EXPECT_EQ(message_text(214), gShownBoxes[0].text);
    EXPECT_EQ(message_text(377), gShownBoxes[0].caption);
    EXPECT_EQ(PHASE_BATTLE_FIRST_HALF, CurrentPhase);

    // Values other than 0, so that the reset made by leaving for phase 996 can be seen.
    gSlideShow = 5;
    gSlideIndex = 3;
    gBoxAnswers = {IDYES};
    command(IDM_EXIT);
    EXPECT_EQ(996, CurrentPhase);
    EXPECT_EQ(0, gSlideShow);
    EXPECT_EQ(0, gSlideIndex);

    // Phase 996 ignores commands, so a battle phase is needed again before New Game. Player 1 and
    // game type 0 differ from the 0 and 6 expected afterwards.
    CurrentPhase = PHASE_BATTLE_SECOND_HALF;
    CurrentPlayer = 1;
    GameType = 0;
    AutoPlay = 0;
    gBoxAnswers = {IDYES};
    command(IDM_NEW_GAME);
    EXPECT_EQ(PHASE_TITLE, CurrentPhase);
    EXPECT_EQ(6, GameType);
    EXPECT_EQ(0, CurrentPlayer);
    EXPECT_EQ(0, MenuBarShown);
}

TEST_F(Menu, SystemBoxCommands)
{
    gBoxAnswers = {IDYES};
    command(IDM_AI_PLAYER1);
    EXPECT_EQ(1, GameType);
    EXPECT_EQ(1, LocalSide);
    // Refusing keeps game type 1; only the Yes below changes it to 0 and moves the local side from
    // 1 to 0.
    gBoxAnswers = {IDNO};
    command(IDM_AI_PLAYER2);
    EXPECT_EQ(1, GameType);
    gBoxAnswers = {IDYES};
    command(IDM_AI_PLAYER2);
    EXPECT_EQ(0, GameType);
    EXPECT_EQ(0, LocalSide);
    gBoxAnswers = {IDYES};
    command(IDM_AI_OFF);
    EXPECT_EQ(3, GameType);
    int before = command_line_no_combat_log;
    command(IDM_TOGGLE_COMBAT_LOG);
    EXPECT_EQ(!before, command_line_no_combat_log);
    // The box states the new value: if the switch was 0, the text ends in "=1". Earlier commands
    // may have shown boxes too, so the last one is read.
    EXPECT_EQ("command_line_no_combat_log=" + std::to_string(!before), gShownBoxes.back().text);
    // The switch is not reset by the fixture, so a second toggle puts it back for later tests.
    command(IDM_TOGGLE_COMBAT_LOG);
    EXPECT_EQ(before, command_line_no_combat_log);
}

TEST_F(Menu, MenuBarToggleTwiceLeavesItAsItWas)
{
    command(IDM_TOGGLE_MENU_BAR);
    EXPECT_EQ(0, MenuBarShown);
    command(IDM_TOGGLE_MENU_BAR);
    EXPECT_EQ(1, MenuBarShown);
    EXPECT_EQ(GameMenu, GetMenu(TopLevelWindow));
}

TEST_F(Menu, UndoKeyMakesTheButtonsChecks)
{
    // The hook lambda captures nothing and can reach the list only because it is static. Static
    // data outlives a run of the test, hence the clear.
    static std::vector<int> sounds;
    sounds.clear();
    gSoundEffectHook = [](int sound, int) { sounds.push_back(sound); };
    // The peer's half-turn: the U key undoes nothing and sounds the error.
    modem_game = 1;
    // The local side is 1 while player 0 has the turn. undo_available is 1, so a wrongly accepted
    // undo would be able to use it up.
    LocalSide = 1;
    CurrentPlayer = 0;
    undo_available = 1;
    command(IDM_UNDO);
    EXPECT_EQ(1, undo_available);
    EXPECT_EQ(std::vector<int>{1051}, sounds);
    // The computer's half-turn: refused as well.
    sounds.clear();
    modem_game = 0;
    GameType = 1;
    AutoPlay = 1;
    LocalSide = 1;
    command(IDM_UNDO);
    EXPECT_EQ(1, undo_available);
    // With nothing to undo only the error sound plays.
    sounds.clear();
    GameType = 3;
    AutoPlay = 0;
    undo_available = 0;
    command(IDM_UNDO);
    // The hook is taken out before the checks, so no later sound is added to this list.
    gSoundEffectHook = nullptr;
    EXPECT_EQ(0, undo_available);
    EXPECT_EQ(std::vector<int>{1051}, sounds);
    EXPECT_EQ(0, fatal_boxes_shown());
}

TEST_F(Menu, EditorModeSwapsTheLoadedMenus)
{
    HexWorldMode = 1;
    // Copies of both handles, to prove further down that editor mode only changes which menu is
    // attached and never exchanges the two globals.
    HMENU game = GameMenu, editor = EditorMenu;
    GameOptions.LOF = 0;
    GameOptions.FOW = 1;
    command(IDM_EDITOR_MODE);
    EXPECT_EQ(1, gEditMode);
    EXPECT_EQ(editor, GetMenu(TopLevelWindow));
    ASSERT_TRUE(hwndTerrainTool && IsWindow(hwndTerrainTool)) << "the tool palette is open";
    EXPECT_TRUE(GetDlgItem(hwndTerrainTool, 1148)) << "with its tool buttons";
    EXPECT_EQ(1, GameOptions.LOF);
    EXPECT_EQ(0, GameOptions.FOW);
    EXPECT_EQ(0, TurnTimeLimit);
    // A page may be held in full or in half size, so one buffer of either kind is enough.
    bool loaded = false;
    for (int p = 0; p < NUM_HEX_PAGES; p++)
        loaded = loaded || kaz_hex_sprite_buffer[p] || gHalfHexPages[p];
    EXPECT_TRUE(loaded) << "the editor keeps the terrain pages";
    command(IDM_EDITOR_MODE);
    EXPECT_EQ(0, gEditMode);
    EXPECT_EQ(nullptr, hwndTerrainTool);
    EXPECT_EQ(0, MenuBarShown);
    for (int p = 0; p < NUM_HEX_PAGES; p++) {
        EXPECT_EQ(nullptr, kaz_hex_sprite_buffer[p]) << "leaving the editor frees page " << p;
        EXPECT_EQ(nullptr, gHalfHexPages[p]) << p;
    }
    // Leaving the editor left the bar hidden. Showing it again must attach the game menu, not the
    // editor's.
    set_menu_bar(0, 1);
    EXPECT_EQ(game, GetMenu(TopLevelWindow));
    EXPECT_EQ(game, GameMenu);
    EXPECT_EQ(editor, EditorMenu);
    command(IDM_EDITOR_MODE);
    EXPECT_EQ(editor, GetMenu(TopLevelWindow));
    // The game leaving the map for a page between battles ends the editor.
    HWND watched = hwndTerrainTool;
    int phase = CurrentPhase;
    CurrentPhase = PHASE_CLOSING;
    // The timer message is sent by hand, so the palette notices the new phase at once and the test
    // does not wait for a real tick.
    SendMessageA(watched, WM_TIMER, 1, 0);
    EXPECT_EQ(0, gEditMode) << "the closing slides end the editor";
    EXPECT_FALSE(IsWindow(watched)) << "the palette does not stay over the slides";
    // The battle phase returns first, so that the command below can open the editor again.
    CurrentPhase = phase;
    command(IDM_EDITOR_MODE);
    // Closing the palette leaves the editor.
    HWND palette = hwndTerrainTool;
    ASSERT_TRUE(palette && IsWindow(palette));
    SendMessageA(palette, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, gEditMode);
    EXPECT_FALSE(IsWindow(palette));
    HexWorldMode = 0;
}

// A switch used in the editor saves "flags.cfg" without the editor's own
// visibility, music and time-limit settings: leaving it gives the player's
// options back, with the switch's change kept.
TEST_F(Menu, SwitchesInTheEditorKeepThePlayersOptions)
{
    HexWorldMode = 1;
    GameOptions.FOW = 1;
    GameOptions.LOS = 1;
    GameOptions.LOF = 0;
    GameOptions.music = 2;
    GameOptions.time_limit = 10;
    TurnTimeLimit = 10;
    GameOptions.grid = 0;
    // Puts the player's settings on disk before the editor replaces the live ones.
    save_flags_cfg();
    command(IDM_EDITOR_MODE);
    ASSERT_EQ(1, gEditMode);
    ASSERT_EQ(0, GameOptions.FOW);
    command(IDM_GRID);
    EXPECT_EQ(1, GameOptions.grid);
    // Pairs of file offset and expected value. Offset 11, for example, must hold FOW 1 although
    // the live FOW is 0 at this moment, and offset 29 must hold the grid switch just made.
    struct Byte {
        int index, value;
    } kept[] = {{29, 1}, {11, 1}, {10, 1}, {9, 0}, {18, 2}, {14, 10}};
    for (const Byte &b : kept)
        EXPECT_EQ(b.value, flags_byte(b.index)) << "byte " << b.index;
    command(IDM_EDITOR_MODE);
    ASSERT_EQ(0, gEditMode);
    // The grid change stays on, while the other settings return to what they were before the
    // editor.
    EXPECT_EQ(1, GameOptions.grid);
    EXPECT_EQ(1, GameOptions.FOW);
    EXPECT_EQ(1, GameOptions.LOS);
    EXPECT_EQ(0, GameOptions.LOF);
    EXPECT_EQ(2, GameOptions.music);
    EXPECT_EQ(10, TurnTimeLimit);
    remove("flags.cfg");
    HexWorldMode = 0;
}

// Re-assign commanders works on the hex-world tables; on the board model
// (whose units CurrentUnit then names) it does nothing, even with the
// tables of an earlier hex-world battle still loaded.
TEST_F(Menu, ReassignDoesNothingOnTheBoardModel)
{
    // Static, so the records start zeroed and the address placed in gUnitDataTable stays valid.
    // The real table and count are kept and put back at the end.
    static UnitDataRecord units[2] = {};
    UnitDataRecord *table = gUnitDataTable;
    int count = gNumUnits;
    gUnitDataTable = units;
    gNumUnits = 2;
    // Unit 1 gets no commander and no unit type, the case that the hex-world rule refuses with a
    // box.
    units[1].attached_id = NO_NOTHING;
    units[1].attached_addr = -1;
    units[1].unittype_addr = -1;
    CurrentUnit = 1;
    HexWorldMode = 0;
    command(IDM_REASSIGN);
    EXPECT_TRUE(gShownBoxes.empty());
    EXPECT_EQ(0, gPlacingActive);
    // The same unit on the hex-world model is refused with the rule.
    HexWorldMode = 1;
    command(IDM_REASSIGN);
    ASSERT_EQ(1u, gShownBoxes.size());
    EXPECT_NE(std::string::npos, gShownBoxes[0].text.find("must have a commander"));
    EXPECT_EQ(0, gPlacingActive);
    HexWorldMode = 0;
    CurrentUnit = -1;
    gUnitDataTable = table;
    gNumUnits = count;
}

// The Campaign Dialog's file box answered by a timer: the campaign file
// typed into it and Open pressed.
std::string gCampaignPick;
// Runs while the file box is open, because the box's own message loop delivers the timer. It looks
// through the top-level windows for a visible one of the system dialog class "#32770". The thread
// check keeps it from answering another program's dialog.
void CALLBACK answer_file_box(HWND, UINT, UINT_PTR id, DWORD)
{
    HWND box = nullptr;
    for (HWND w = GetTopWindow(nullptr); w && !box; w = GetWindow(w, GW_HWNDNEXT)) {
        char cls[16] = "";
        GetClassNameA(w, cls, sizeof cls);
        if (strcmp(cls, "#32770") == 0 && IsWindowVisible(w) && GetWindowThreadProcessId(w, nullptr) ==
                                                                    GetCurrentThreadId())
            box = w;
    }
    // The box is not up yet: the timer is left running and the search is made again at the next
    // tick.
    if (!box)
        return;
    // Stopped once the box is found, so that it is answered a single time.
    KillTimer(nullptr, id);
    // The file name edit of the common box (edt1), or its combo (cmb13).
    HWND edit = GetDlgItem(box, 0x480);
    if (!edit)
        edit = GetDlgItem(box, 0x47c);
    SetWindowTextA(edit, gCampaignPick.c_str());
    // Posted, not sent, so this callback returns before the box acts on Open and closes.
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(box, IDOK));
}

TEST_F(Menu, CampaignDialogReadsTheChosenCampaignFile)
{
    // The box is given a full path, so the result does not depend on the folder it happens to open
    // in.
    char cwd[MAX_PATH];
    GetCurrentDirectoryA(sizeof cwd, cwd);
    gCampaignPick = std::string(cwd) + "\\valley.cmp";
    ASSERT_TRUE(CopyFileA(VORTREL_GAME_DIR "/campaign/valley.cmp", gCampaignPick.c_str(), FALSE));
    // Cleared, so the names checked below can only come from the file that was read.
    memset(&gCampaign, 0, sizeof gCampaign);
    // Must be set before the command, which does not return until the box closes. With no window
    // the id passed is ignored; the callback receives the real one and uses it to stop the timer.
    SetTimer(nullptr, 0, 200, answer_file_box);
    command(IDM_CAMPAIGN_DIALOG);
    EXPECT_STREQ(gCampaign.database, "valley.btl");
    EXPECT_STREQ(gCampaign.r_leader_name, "Edwin Harlow");
    DeleteFileA(gCampaignPick.c_str());
}

// ---- Menu refresh ---------------------------------------------------------

const int kRefreshItems[] = {40001, 40007, 40008, 40009, 40016, 40026, 40029, 40030, 40031, 40035,
                             40036, 40037, 40042, 40054, 40067, 40068, 40069, 40072, 40073, 40074,
                             40075, 40083, 40095, 40098, 40099, 40102, 40103, 40104, 40144, 40145,
                             40146, 40147, 40148};

// Runs the refresh against one flat pop-up that holds every id in kRefreshItems, so marks and
// greying can be read even for items absent from the real menus.
class MenuRefresh : public Menu {
protected:
    void SetUp() override
    {
        Menu::SetUp();
        // A bar with every item the refresh sets, most of which no menu shows.
        SetMenu(TopLevelWindow, nullptr);
        // Detached first, then destroyed. The replacement goes into the same global, so the
        // inherited TearDown frees it, and destroying the bar frees its pop-up too.
        DestroyMenu(GameMenu);
        GameMenu = CreateMenu();
        HMENU pop = CreatePopupMenu();
        for (int id : kRefreshItems)
            AppendMenuA(pop, MF_STRING, id, "item");
        AppendMenuA(GameMenu, MF_POPUP, (UINT_PTR)pop, "All");
        SetMenu(TopLevelWindow, GameMenu);
        ReassignCommanders[0] = ReassignCommanders[1] = 0;
    }
};

TEST_F(MenuRefresh, CheckMarksFollowTheOptions)
{
    GameOptions.play_level = 1;
    // Only entry 1 is set, here and in ReassignCommanders, and player 1 has the turn. The marks
    // must follow the current player's entry, as entry 0 of both is 0.
    GameOptions.eot_resupply[1] = 1;
    GameOptions.after_combat_report = 3;
    GameOptions.range_grayout = 1;
    GameOptions.grid = 1;
    GameOptions.music = 2;
    GameOptions.auto_resolution = 1;
    GameOptions.video_clips = 1;
    GameOptions.music_mode = 2;
    GameOptions.sound_effects = 0;
    GameOptions.FOW = 0;
    GameOptions.auto_select = 1;
    GameOptions.LOS = 2;
    TurnTimeLimit = 10;
    CurrentPlayer = 1;
    ReassignCommanders[1] = 1;
    update_menu_items();
    const int checked[] = {40030, 40103, 40098, 40054, 40008, 40037, 40145, 40148,
                           40035, 40074, 40072, 40104, 40068, 40095};
    // Goes through the whole bar, so a mark that should not be there fails as well as a missing
    // one.
    for (int id : kRefreshItems) {
        bool want = false;
        for (int c : checked)
            want = want || c == id;
        EXPECT_EQ(want, (bool)menu_item_checked(id)) << id;
    }
    // 20 minutes (possible in the option byte) checks no time item.
    TurnTimeLimit = 20;
    // Item 40068 was marked by the refresh above with LOS 2. Since 7 matches no case, the mark is
    // still there afterwards, while the time items have lost theirs.
    GameOptions.LOS = 7;   // an odd value leaves the visibility items alone
    update_menu_items();
    for (int id : {40144, 40145, 40146, 40147})
        EXPECT_FALSE(menu_item_checked(id)) << id;
    EXPECT_TRUE(menu_item_checked(40068));
}

TEST_F(MenuRefresh, ModemGameAndSoundSwitchesGreyItems)
{
    update_menu_items();
    // Item 40099 works the opposite way to the others: greyed outside a modem game and available
    // in one.
    EXPECT_TRUE(menu_item_greyed(40099));
    EXPECT_FALSE(menu_item_greyed(40007));
    EXPECT_FALSE(menu_item_greyed(40001));
    modem_game = 1;
    update_menu_items();
    EXPECT_FALSE(menu_item_greyed(40099));
    for (int id : {40029, 40030, 40031, 40072, 40067, 40069, 40083, 40068, 40007, 40001})
        EXPECT_TRUE(menu_item_greyed(id)) << id;
    modem_game = 0;
    SoundFxOff = 1;
    NoVideos = 1;
    // The option is on, yet with NoVideos set item 40035 must be greyed and without a mark.
    GameOptions.video_clips = 1;
    update_menu_items();
    // Clearing the switch and refreshing does not bring the items back; the greying lasts as long
    // as the menu does.
    SoundFxOff = 0;
    update_menu_items();   // never enabled again here
    for (int id : {40037, 40036, 40073, 40075, 40074, 40035})
        EXPECT_TRUE(menu_item_greyed(id)) << id;
    EXPECT_FALSE(menu_item_checked(40035));
    NoVideos = 0;
}

TEST_F(MenuRefresh, NothingWhileTheBarIsHidden)
{
    // The flag alone decides: the bar is still attached, but the grid item gets no mark.
    MenuBarShown = 0;
    GameOptions.grid = 1;
    update_menu_items();
    EXPECT_FALSE(menu_item_checked(40008));
    MenuBarShown = 1;
    // The reverse case, with the flag saying shown and no menu on the window, must give one box.
    SetMenu(TopLevelWindow, nullptr);
    update_menu_items();
    ASSERT_EQ(1u, gShownBoxes.size());
    EXPECT_EQ("Menu does not exist yet", gShownBoxes[0].text);
    SetMenu(TopLevelWindow, GameMenu);
}

// ---- Accelerators ---------------------------------------------------------

TEST(Accelerators, EveryKeyOfTheTable)
{
    HACCEL table = LoadAcceleratorsA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDA_GAME_KEYS));
    ASSERT_NE(nullptr, table);
    ACCEL keys[128];
    int n = CopyAcceleratorTableA(table, keys, 128);
    // Entries with flags 0 match a typed character, such as '=' or '-'; those with FVIRTKEY match
    // a key, such as VK_ADD on the number pad.
    const BYTE V = FVIRTKEY, C = FVIRTKEY | FCONTROL, S = FVIRTKEY | FSHIFT, A = FVIRTKEY | FALT;
    struct { BYTE flags; WORD key; int cmd; } want[] = {
        {V, VK_ADD, 40055}, {V, 'N', 40055}, {0, '=', 40055}, {V, VK_SUBTRACT, 40056},
        {V, 'P', 40056}, {0, '-', 40056}, {V, 'A', 40095}, {C, 'A', 40143}, {C, 'B', 40097},
        {V, 'C', 40076}, {C, 'C', 40052}, {V, 'D', 40087}, {V, 'F', 40089}, {V, 'G', 40008},
        {V, 'I', 40151}, {C, 'L', 40006}, {V, 'M', 40093}, {C, 'M', 40054}, {C, 'N', 40007},
        {V, 'O', 40021}, {C, 'O', 40149}, {C, 'P', 40085}, {V, 'R', 40088}, {C, 'R', 40096},
        {V, 'S', 40094}, {C, 'S', 40005}, {A, 'S', 40124}, {V, 'T', 40099}, {C, 'T', 40086},
        {A, 'T', 40133}, {V, 'U', 40131}, {S, 'U', 40131}, {A, 'U', 40118},
        {V, VK_ESCAPE, 40168}, {V, VK_F1, 40077}, {S, VK_F1, 40084}, {V, VK_F2, 40156},
        {C, VK_F2, 40154}, {V, VK_F3, 40157}, {C, VK_F3, 40174}, {V, VK_F4, 40158},
        {C, VK_F4, 40175}, {V, VK_F5, 40159}, {C, VK_F5, 40176}, {V, VK_F6, 40160},
        {C, VK_F6, 40177}, {V, VK_F7, 40171}, {C, VK_F7, 40178}, {V, VK_F8, 40170},
        {V, VK_F9, 40163}, {V, VK_F10, 40164}, {V, VK_F11, 40165}, {V, VK_F12, 40166},
        {C, 'X', 40001}, {V, 'Z', 40132},
    };
    // The search below only finds keys that are missing or wrong. This count also catches a key in
    // the resource that the list does not have.
    EXPECT_EQ((int)(sizeof want / sizeof want[0]), n);
    for (const auto &w : want) {
        int found = -1;
        // FNOINVERT only concerns highlighting of the menu bar, so it is masked out before the
        // flags are compared.
        for (int i = 0; i < n; i++)
            if ((keys[i].fVirt & ~FNOINVERT) == w.flags && keys[i].key == w.key)
                found = keys[i].cmd;
        EXPECT_EQ(w.cmd, found) << "key " << w.key << " flags " << (int)w.flags;
    }
    DestroyAcceleratorTable(table);
}

} // namespace

namespace {

// With the turn started at 0 and a limit of 5 minutes, or 300 seconds, 100000 seconds is far past
// the end.
time_t late_clock() { return 100000; }

// While a game box is up the time limit waits for the answer.
TEST_F(Menu, TurnLimitWaitsForAnOpenBox)
{
    CurrentPhase = PHASE_BATTLE_FIRST_HALF;
    TurnTimeLimit = 5;
    TurnStartTime = 0;
    gSecondsHook = late_clock;
    hwndMyMsgBox = TopLevelWindow;   // any window: "a box is up"
    // The first tick finds the limit passed but a box up, and must stay silent. The same tick with
    // the box handle cleared must then show the message.
    main_wnd_proc(TopLevelWindow, WM_TIMER, TIMER_TURN_CLOCK, 0);
    EXPECT_TRUE(gShownBoxes.empty());
    hwndMyMsgBox = nullptr;
    main_wnd_proc(TopLevelWindow, WM_TIMER, TIMER_TURN_CLOCK, 0);
    ASSERT_EQ(1u, gShownBoxes.size());
    EXPECT_EQ(message_text(432), gShownBoxes[0].text);
    gSecondsHook = nullptr;
    TurnTimeLimit = 0;
    flush_orders();
}

} // namespace

TEST_F(Menu, ABar1PressThatDoesNotHappenLeavesNothingPending)
{
    // Dig In, Rest and Formation press button bar 1 with their id; when the
    // press does not happen, the next real click on the bar must not run it.
    HexWorldMode = 1;
    CurrentUnit = 0;
    HWND saved = hwndButtonBar1;
    // Without a bar window the press cannot happen, and the saved handle is put back at the end.
    hwndButtonBar1 = nullptr;
    for (int id : {IDM_DIG_IN, IDM_REST, IDM_FORMATION}) {
        // -1 stands for no pending click. It is set again for each id, so that a failure for one
        // does not carry over to the next.
        gPendingBar1Click = -1;
        command(id);
        EXPECT_EQ(-1, gPendingBar1Click) << id;
    }
    hwndButtonBar1 = saved;
    CurrentUnit = -1;
}
