// The load/save window: its list of saved games, the name field, save,
// load, delete, the names kept for the automatic saves, and its loop.
#include "screen_fixture.h"

#include <algorithm>

#include "modem/modem_game.h"
#include "screens/title_screen.h"

// Drives the load/save window on a folder of made-up saved games, partly by calling its key,
// character and command functions without a window and partly through a real one. Choices are read
// back from globals: gLoadSaveName and gLoadSaveCursor for the field, and gLoadSaveResult, where
// -1 is no choice yet, 0 is backing out and 1 is a chosen game. SetUp() resets these, and a test
// that tries several cases resets them in between. Files must be written before open_window(),
// since the list is filled while the window is created.
class LoadSaveWindow : public ScreenTest {
protected:
    std::string saves;
    void SetUp() override
    {
        // The base set-up comes first because it fills here, from which the saves path is made.
        ScreenTest::SetUp();
        load_message_texts_from_source();
        saves = here + "saves\\";
        // If the folder is left from an earlier test this call just fails, which is why the files
        // in it are deleted one by one below.
        CreateDirectoryA(saves.c_str(), nullptr);
        WIN32_FIND_DATAA fd;
        HANDLE h = FindFirstFileA((saves + "*").c_str(), &fd);
        if (h != INVALID_HANDLE_VALUE) {
            do {
                // Folders stay, among them the folder.saf that one test makes. Later tests still
                // get their exact counts because the list skips folders.
                if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                    DeleteFileA((saves + fd.cFileName).c_str());
            } while (FindNextFileA(h, &fd));
            FindClose(h);
        }
        // The path keeps its closing backslash, as file names are put straight behind it.
        snprintf(SaveGamePath, sizeof SaveGamePath, "%s", saves.c_str());
        gLoadSaveName[0] = 0;
        gLoadSaveCursor = 0;
        gLoadSaveResult = -1;
        gLoadSaveMode = LOAD_SAVE_SAVE;
    }
    void TearDown() override
    {
        free_saved_game_list();
        ScreenTest::TearDown();
    }
    void write_file(const std::string &name, const std::string &text)
    {
        // Text mode writes each \n as a carriage return and line feed, so the reader gets ordinary
        // Windows text lines.
        FILE *f = fopen((saves + name).c_str(), "wt");
        fputs(text.c_str(), f);
        fclose(f);
    }
    bool exists(const std::string &name) { return GetFileAttributesA((saves + name).c_str()) != INVALID_FILE_ATTRIBUTES; }
    // Writes the eight files of one saved game: seven with dummy contents, and the .saf file of
    // key=value lines that the list is read from. A negative turn leaves the currentturn line out,
    // and such an entry is then listed with turn -1.
    void save_set(const std::string &name, const std::string &full, int turn)
    {
        for (const char *ext : {".sav", ".mhx", ".udt", ".ldr", ".ovw", ".org", ".cps"})
            write_file(name + ext, "x\n");
        std::string info = "full_filename=" + full + "\noverview=" + name + ".ovw\n";
        if (turn >= 0)
            info += "currentturn=" + std::to_string(turn) + "\n";
        write_file(name + ".saf", info);
    }
    void type(const char *text)
    {
        for (const char *p = text; *p; p++)
            load_save_char(*p);
    }
    HWND open_window()
    {
        return CreateWindowExA(0, "LoadSaveClass", "", WS_POPUP, 0, 0, 640, 440, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    }
};

TEST_F(LoadSaveWindow, ListsTheSavedGamesWithTheirNamesAndTurns)
{
    save_set("alpha", "Alpha Hill", 5);
    save_set("beta", "Beta Ridge", -1);
    CreateDirectoryA((saves + "folder.saf").c_str(), nullptr);
    // A .sav file without its .saf is not listed, and neither is the folder above, so the count
    // stays at 2.
    write_file("stray.sav", "x\n");
    ASSERT_EQ(2, read_saved_game_list());
    std::vector<std::string> names;
    for (int i = 0; i < gNumSavedGames; i++)
        names.push_back(gSavedGames[i].name);
    // The order of the list is not part of what is checked, so the names are sorted here and the
    // entries below are told apart by name.
    std::sort(names.begin(), names.end());
    EXPECT_EQ((std::vector<std::string>{"alpha", "beta"}), names);
    for (int i = 0; i < gNumSavedGames; i++) {
        const SavedGameEntry &e = gSavedGames[i];
        if (std::string(e.name) == "alpha") {
            EXPECT_STREQ("Alpha Hill", e.full_filename);
            EXPECT_STREQ("alpha.ovw", e.overview);
            EXPECT_EQ(5, e.current_turn);
        } else {
            EXPECT_EQ(-1, e.current_turn);
        }
    }
}

// A state file whose overview names a device or a path is listed without
// its picture.
TEST_F(LoadSaveWindow, AnOverviewThatIsNoPlainNameIsNotTaken)
{
    for (const char *overview : {"aux", "com1.ovw", "..\\x.ovw", "C:\\x.ovw"}) {
        SCOPED_TRACE(overview);
        write_file("hostile.saf", std::string("full_filename=Hostile\noverview=") + overview + "\ncurrentturn=2\n");
        // hostile.saf is overwritten in each round and the list is read anew. A read that added to
        // the previous list would return 2 in the second round.
        ASSERT_EQ(1, read_saved_game_list());
        EXPECT_STREQ("hostile", gSavedGames[0].name);
        EXPECT_STREQ("", gSavedGames[0].overview);
        EXPECT_EQ(2, gSavedGames[0].current_turn);
    }
}

TEST_F(LoadSaveWindow, NameFieldTakesSevenLettersOrDigits)
{
    // The dash and the space are dropped without moving the cursor, so the seven places go to a,
    // b, c, d, 1, 2 and 3, and 4 to 7 find the field full.
    type("ab-c d1234567");
    EXPECT_STREQ("abcd123", gLoadSaveName);   // the eighth is ignored, others not letters or digits
    EXPECT_EQ(7, gLoadSaveCursor);
    load_save_key(VK_HOME);
    EXPECT_EQ(0, gLoadSaveCursor);
    load_save_key(VK_END);
    EXPECT_EQ(7, gLoadSaveCursor);
    // Backspace in the middle cuts the name there; Delete closes the gap.
    gLoadSaveCursor = 4;
    // From cursor 4 in "abcd123" this removes the d and also the 123 behind it.
    load_save_char('\b');
    EXPECT_STREQ("abc", gLoadSaveName);
    EXPECT_EQ(3, gLoadSaveCursor);
    // The name is now "abcxyz"; Delete at the start takes the a and moves the rest one place left,
    // with the cursor staying at 0.
    type("xyz");
    load_save_key(VK_HOME);
    load_save_key(VK_DELETE);
    EXPECT_STREQ("bcxyz", gLoadSaveName);
    EXPECT_EQ(0, gLoadSaveCursor);
    type("Q");
    EXPECT_STREQ("Qcxyz", gLoadSaveName);   // typing over the name
    load_save_key(VK_HOME);
    // With the cursor at 0 there is nothing before it, so Backspace must not cut the name.
    load_save_char('\b');
    EXPECT_STREQ("Qcxyz", gLoadSaveName);
}

TEST_F(LoadSaveWindow, SaveAndLoadChoices)
{
    load_save_key(VK_RETURN);   // an empty name does nothing
    EXPECT_EQ(-1, gLoadSaveResult);
    EXPECT_TRUE(gShownBoxes.empty());
    type("mine");
    load_save_command(LOAD_SAVE_CHOOSE);
    EXPECT_EQ(1, gLoadSaveResult);

    // Saving accepted "mine" although no such file exists. Loading looks for mine.sav first; when
    // it is missing, one box is shown and the result stays -1, so the player can try again.
    gLoadSaveMode = LOAD_SAVE_LOAD;
    gLoadSaveResult = -1;
    load_save_key(VK_RETURN);   // no "mine.sav"
    EXPECT_EQ(-1, gLoadSaveResult);
    EXPECT_EQ(1, boxes_with("File not Found"));
    save_set("mine", "Mine", 3);
    load_save_key(VK_RETURN);
    EXPECT_EQ(1, gLoadSaveResult);

    gLoadSaveResult = -1;
    load_save_command(LOAD_SAVE_BACK);
    EXPECT_EQ(0, gLoadSaveResult);
    gLoadSaveResult = -1;
    load_save_key(VK_ESCAPE);
    EXPECT_EQ(0, gLoadSaveResult);
}

TEST_F(LoadSaveWindow, NamesOfTheAutomaticSavesAreRefusedForSaving)
{
    // The comparison ignores case but takes the whole name, which is why "recent2" further down is
    // accepted.
    for (const char *name : {"recent", "old", "RECENT", "Old"}) {
        gLoadSaveName[0] = 0;
        // The cursor goes back together with the name, because typing puts each letter at the
        // cursor and not at the end of the text.
        gLoadSaveCursor = 0;
        gShownBoxes.clear();
        gLoadSaveResult = -1;
        type(name);
        load_save_key(VK_RETURN);
        EXPECT_EQ(-1, gLoadSaveResult) << name;
        EXPECT_EQ(1, boxes_with("automatic saves")) << name;
    }
    gLoadSaveName[0] = 0;
    gLoadSaveCursor = 0;
    type("recent2");
    load_save_key(VK_RETURN);
    EXPECT_EQ(1, gLoadSaveResult);
    // Loading the autosave stays possible.
    save_set("recent", "Autosave", 9);
    gLoadSaveMode = LOAD_SAVE_LOAD;
    gLoadSaveResult = -1;
    gLoadSaveName[0] = 0;
    gLoadSaveCursor = 0;
    type("recent");
    load_save_key(VK_RETURN);
    EXPECT_EQ(1, gLoadSaveResult);
}

TEST_F(LoadSaveWindow, WindowBuildsItsControlsAndChoosesFromTheList)
{
    save_set("alpha", "Alpha Hill", 5);
    HWND w = open_window();
    ASSERT_NE(nullptr, w);
    struct {
        int command, x, y, w, h, caption;
    } buttons[] = {{LOAD_SAVE_DELETE, 120, 320, 59, 21, 425},
                   {LOAD_SAVE_BACK, 203, 320, 59, 21, 244},
                   {LOAD_SAVE_CHOOSE, 285, 320, 59, 21, 426}};
    for (auto &b : buttons) {
        UiControl *c = nullptr;
        // A button is looked up by its command in aux2. The type is compared as well because other
        // controls use aux2 differently; in a scroll bar it is the page step.
        for (UiControl *p = gLoadSaveControls; p; p = p->next)
            if (p->type == 0 && p->aux2 == b.command)
                c = p;
        ASSERT_NE(nullptr, c) << b.command;
        EXPECT_EQ(b.x, c->x);
        EXPECT_EQ(b.y, c->y);
        EXPECT_EQ(b.w, c->w);
        EXPECT_EQ(b.h, c->h);
        EXPECT_EQ(b.caption, c->aux4);
    }
    UiControl *list = find_ui_control(gLoadSaveControls, LOAD_SAVE_LIST);
    ASSERT_NE(nullptr, list);
    EXPECT_EQ(130, list->x);
    EXPECT_EQ(179, list->y);
    EXPECT_EQ(184, list->w);
    EXPECT_EQ(110, list->h);
    // The aux4 of a list box holds the address of its scroll bar, so this checks the x of the bar.
    EXPECT_EQ(325, reinterpret_cast<UiControl *>(list->aux4)->x);
    EXPECT_EQ(1, list->max);
    // A press on row 0 is imitated in two steps: the row is set in the control, then the window is
    // told which control was pressed. The window reads the row from value.
    list->value = 0;
    SendMessageA(w, UM_CONTROL_PRESSED, LOAD_SAVE_LIST, 0);
    EXPECT_STREQ("alpha", gLoadSaveName);
    EXPECT_EQ(5, gLoadSaveCursor);
    paint(w);
    save_screen_png("load_save_window");
    DestroyWindow(w);
    // Destroying the window frees the controls, so list may not be used after this.
    EXPECT_EQ(nullptr, gLoadSaveControls);
}

TEST_F(LoadSaveWindow, TheGamesOwnPanelIsDrawnWhereNothingCoversIt)
{
    // The real pictures replace the flat ones from the base set-up, and must do so before the
    // window is opened and drawn. The next SetUp() writes panel.lbm and remap.lbm flat again.
    for (const char *name : {"panel.lbm", "remap.lbm"})
        ASSERT_TRUE(copy_binary(std::string(VORTREL_GAME_DIR) + "/common/pics/" + name, pics + name));
    std::vector<uint8_t> panel(SCREEN_BYTES);
    ASSERT_EQ(0, load_screen_picture("panel.lbm", panel.data(), 0));
    save_set("alpha", "Alpha Hill", 5);
    HWND w = open_window();
    ASSERT_NE(nullptr, w);
    paint(w);
    // The panel's top rows, above the title.
    int differ = 0;
    // The panel is drawn with its corner at (100, 120), so its first pixel is at 120 * 640 + 100 =
    // 76900 in the back buffer. The palette remap must leave these 12 rows of 437 pixels as
    // load_screen_picture() delivers them.
    for (int y = 0; y < 12; y++)
        for (int x = 0; x < 437; x++)
            if (gTestScreen[(120 + y) * 640 + 100 + x] != panel[y * 640 + x])
                differ++;
    EXPECT_EQ(0, differ);
    save_screen_png("load_save_window_art");
    DestroyWindow(w);
    EXPECT_EQ(0, fatal_boxes_shown());
}

TEST_F(LoadSaveWindow, DeleteRemovesTheSetAndFollowsTheSelectedRow)
{
    save_set("alpha", "Alpha", 1);
    save_set("beta", "Beta", 2);
    HWND w = open_window();
    UiControl *list = find_ui_control(gLoadSaveControls, LOAD_SAVE_LIST);
    ASSERT_EQ(2, list->max);
    // The list may come in either order, and the row decides what is selected after the delete, so
    // both outcomes are provided for below.
    int alpha_row = std::string(gSavedGames[0].name) == "alpha" ? 0 : 1;
    list->value = alpha_row;
    load_save_command(LOAD_SAVE_LIST);
    // The queued No is used up by the first delete. The second finds no queued answer and goes
    // through.
    gBoxAnswers.push_back(IDNO);
    load_save_command(LOAD_SAVE_DELETE);   // No keeps everything
    EXPECT_TRUE(exists("alpha.sav"));
    load_save_command(LOAD_SAVE_DELETE);
    for (const char *ext : {".sav", ".saf", ".mhx", ".udt", ".ldr", ".ovw", ".org", ".cps"})
        EXPECT_FALSE(exists(std::string("alpha") + ext)) << ext;
    EXPECT_TRUE(exists("beta.sav"));
    ASSERT_EQ(1, gNumSavedGames);
    EXPECT_EQ(1, list->max);
    if (alpha_row == 0)
        EXPECT_STREQ("beta", gLoadSaveName);   // the row now holds the next entry
    else
        EXPECT_STREQ("", gLoadSaveName);       // the row is past the end
    // Deleting the last entry clears the name.
    list->value = 0;
    // The row is chosen again because the name field is empty if alpha was in the last row, and a
    // delete needs a selected game.
    load_save_command(LOAD_SAVE_LIST);
    load_save_command(LOAD_SAVE_DELETE);
    EXPECT_EQ(0, gNumSavedGames);
    EXPECT_STREQ("", gLoadSaveName);
    DestroyWindow(w);
}

static HHOOK creation_hook;
static std::vector<std::pair<UINT, WPARAM>> scripted_input;

// Posts the scripted input to the load/save window as soon as it exists. run_load_save_window()
// does not return before a choice is made, so the test cannot send anything itself; the hook runs
// during creation, and the messages wait in the queue for the window's own loop.
static LRESULT CALLBACK feed_new_window(int code, WPARAM wparam, LPARAM lparam)
{
    if (code == HCBT_CREATEWND) {
        auto *create = reinterpret_cast<CBT_CREATEWNDA *>(lparam);
        // lpszClass may hold a class atom instead of a string; strcmp on such a small number would
        // read a bad address.
        if (create->lpcs->lpszClass && !IS_INTRESOURCE(create->lpcs->lpszClass) &&
            !strcmp(create->lpcs->lpszClass, "LoadSaveClass"))
            for (auto &m : scripted_input)
                PostMessageA(reinterpret_cast<HWND>(wparam), m.first, m.second, 0);
    }
    // For HCBT_CREATEWND a nonzero result would stop the window from being created, so the answer
    // of the next hook is handed on.
    return CallNextHookEx(creation_hook, code, wparam, lparam);
}

TEST_F(LoadSaveWindow, RunningTheWindowReturnsTheChosenPath)
{
    scripted_input = {{WM_CHAR, 'g'}, {WM_CHAR, 'a'}, {WM_CHAR, 'm'}, {WM_CHAR, 'e'}, {WM_KEYDOWN, VK_RETURN}};
    // The hook is limited to this thread and its procedure lies in this program, so no module
    // handle is needed.
    creation_hook = SetWindowsHookExA(WH_CBT, feed_new_window, nullptr, GetCurrentThreadId());
    char path[MAX_PATH] = "";
    int result = run_load_save_window(nullptr, path, LOAD_SAVE_SAVE, 9, 0, nullptr);
    UnhookWindowsHookEx(creation_hook);
    EXPECT_EQ(1, result);
    // The path is put together from the folder, the typed name and the .sav ending.
    EXPECT_EQ(saves + "game.sav", path);
    EXPECT_EQ(nullptr, hwndLoadSave);

    scripted_input = {{WM_KEYDOWN, VK_ESCAPE}};
    creation_hook = SetWindowsHookExA(WH_CBT, feed_new_window, nullptr, GetCurrentThreadId());
    // Backing out must leave the caller's buffer alone, which a known text in it shows.
    strcpy(path, "unchanged");
    result = run_load_save_window(nullptr, path, LOAD_SAVE_LOAD, 9, 0, nullptr);
    UnhookWindowsHookEx(creation_hook);
    EXPECT_EQ(0, result);
    EXPECT_STREQ("unchanged", path);
}

TEST_F(LoadSaveWindow, AQuitMessageEndsTheLoopAndIsPostedAgain)
{
    PostQuitMessage(7);
    char path[MAX_PATH] = "unchanged";
    int result = run_load_save_window(nullptr, path, LOAD_SAVE_LOAD, 9, 0, nullptr);
    // A quit gives -1, apart from the 0 of backing out. The message goes back into the queue with
    // its exit code 7, so that an outer loop can end too.
    EXPECT_EQ(-1, result);
    EXPECT_STREQ("unchanged", path);   // no choice was made
    MSG msg;
    // PM_REMOVE also takes the quit out of the queue; left there, it would end the message loop of
    // a later test.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(7u, msg.wParam);
}

TEST_F(LoadSaveWindow, TitleTakesAQuitAsNoChoice)
{
    CurrentPhase = PHASE_TITLE;
    hwndTitle = nullptr;
    PostQuitMessage(3);
    HexWorldMode = 0;
    // The -1 of the window's loop becomes 0 here, the same answer as for a player who backs out.
    EXPECT_EQ(0, load_game_from_title(nullptr));
    EXPECT_EQ(0, HexWorldMode);         // nothing was loaded
    EXPECT_EQ(PHASE_TITLE, CurrentPhase);
    MSG msg;
    EXPECT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST_F(LoadSaveWindow, ALongNameChosenFromTheListIsLoadedWhole)
{
    save_set("campaign1", "Long", 4);
    HWND w = open_window();
    UiControl *list = find_ui_control(gLoadSaveControls, LOAD_SAVE_LIST);
    ASSERT_EQ(1, list->max);
    list->value = 0;
    load_save_command(LOAD_SAVE_LIST);
    EXPECT_STREQ("campaig", gLoadSaveName);   // the field holds seven characters
    EXPECT_STREQ("campaign1", load_save_file_name());
    gLoadSaveMode = LOAD_SAVE_LOAD;
    // A load by the shortened field would look for campaig.sav, which does not exist, and show the
    // box; the full name from the list is used instead.
    load_save_key(VK_RETURN);
    EXPECT_EQ(1, gLoadSaveResult);
    EXPECT_EQ(0, boxes_with("File not Found"));
    load_save_char('\b');   // an edit makes the field the name again
    EXPECT_STREQ("campai", load_save_file_name());
    DestroyWindow(w);
}

TEST_F(LoadSaveWindow, TheSlaveMachineMayNotLoadFromTheTitle)
{
    modem_game = 1;
    ModemMaster = 0;
    EXPECT_EQ(1, load_game_from_title(nullptr));
    EXPECT_EQ(nullptr, hwndLoadSave);
    EXPECT_EQ(-1, gLoadSaveResult);   // the window never ran
    // SetUp() does not reset modem_game, so it is put back here. The checks above are EXPECT and
    // not ASSERT, so a failure still reaches this line.
    modem_game = 0;
}
