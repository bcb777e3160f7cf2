// The top-level window's resources, the menu bar switch and the window
// classes of start-up.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <windows.h>

#include "TOLV/main_window.h"
#include "TOLV/program.h"
#include "res/resource.h"
#include "shell/errors.h"
#include "shell/game_state.h"

namespace {

// Counted by the hook below and set to zero by the test before it installs that hook.
int boxes_shown;
// Takes the place of the system message box through gMessageBoxHook, so a failure is counted and
// the run doesn't stop to wait for a click.
int count_box(const char *, const char *, unsigned)
{
    boxes_shown++;
    return IDIGNORE;
}

// Walks the menu tree depth first and returns the command ids of all levels in one flat list, so a
// test needn't know which submenu holds a command.
std::vector<UINT> menu_ids(HMENU menu)
{
    std::vector<UINT> ids;
    // GetMenuItemCount returns -1 on failure, so a bad handle gives an empty list and no endless
    // loop.
    for (int i = 0; i < GetMenuItemCount(menu); i++) {
        // The submenu has to be asked for first, because GetMenuItemID returns -1 for an item that
        // opens one, and that value would enter the list as an id.
        HMENU sub = GetSubMenu(menu, i);
        if (sub) {
            std::vector<UINT> more = menu_ids(sub);
            ids.insert(ids.end(), more.begin(), more.end());
        } else {
            // Separators have the id 0 and are left out of the list.
            UINT id = GetMenuItemID(menu, i);
            if (id != 0)
                ids.push_back(id);
        }
    }
    return ids;
}

bool has(const std::vector<UINT> &ids, UINT id)
{
    for (UINT i : ids)
        if (i == id)
            return true;
    return false;
}

TEST(Resources, MenusHoldTheirCommands)
{
    // The menus are looked up in the running test program itself, so its build has to include the
    // resource script.
    HMODULE self = GetModuleHandleA(nullptr);
    HMENU game = LoadMenuA(self, MAKEINTRESOURCEA(IDM_GAME_MENU));
    HMENU editor = LoadMenuA(self, MAKEINTRESOURCEA(IDM_EDITOR_MENU));
    ASSERT_NE(nullptr, game);
    ASSERT_NE(nullptr, editor);
    std::vector<UINT> g = menu_ids(game), e = menu_ids(editor);
    // These commands must be in both menus. The next loop lists those only the editor has, and the
    // two checks after it those only the game has.
    for (UINT id : {40001u, 40005u, 40006u, 40007u, 40008u, 40021u, 40052u, 40053u, 40054u,
                    40055u, 40056u, 40076u, 40077u, 40084u, 40085u, 40086u, 40087u, 40088u,
                    40089u, 40094u, 40095u, 40096u, 40097u, 40099u, 40128u, 40129u, 40131u,
                    40132u, 40143u, 40149u, 40151u, 40154u, 40155u, 40156u, 40157u, 40158u,
                    40159u, 40160u, 40163u, 40164u, 40165u, 40166u, 40170u, 40171u, 40174u,
                    40175u, 40176u, 40177u, 40178u}) {
        EXPECT_TRUE(has(g, id)) << "menu 102 lacks " << id;
        EXPECT_TRUE(has(e, id)) << "menu 103 lacks " << id;
    }
    // The editor's items and the editor variants of two reports.
    for (UINT id : {40118u, 40124u, 40126u, 40133u, 40167u, 40172u, 40173u}) {
        EXPECT_FALSE(has(g, id)) << "menu 102 has " << id;
        EXPECT_TRUE(has(e, id)) << "menu 103 lacks " << id;
    }
    EXPECT_TRUE(has(g, 40152u) && has(g, 40153u));
    EXPECT_FALSE(has(e, 40152u) || has(e, 40153u));

    char caption[128];
    // MF_BYCOMMAND also searches the submenus, so the caption is found by id wherever the item
    // stands.
    GetMenuStringA(game, 40001, caption, sizeof caption, MF_BYCOMMAND);
    // The ampersand marks the letter to underline, and the text after the tab is the shortcut
    // shown at the right. It's only a label: the keys themselves come from the accelerator table.
    EXPECT_STREQ("&Exit\tCtrl-X", caption);
    GetMenuStringA(editor, 40095, caption, sizeof caption, MF_BYCOMMAND);
    EXPECT_STREQ("Re-&Assign Division Commanders (Next Turn)\tA", caption);
    // A menu that isn't attached to a window isn't freed with one and has to be destroyed by hand.
    DestroyMenu(game);
    DestroyMenu(editor);
}

TEST(Resources, AcceleratorKeys)
{
    HACCEL table = LoadAcceleratorsA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDA_GAME_KEYS));
    ASSERT_NE(nullptr, table);
    ACCEL keys[128];
    // Returns the number of entries copied, at most 128, which bounds both loops over the array
    // below.
    int n = CopyAcceleratorTableA(table, keys, 128);
    // Finds the command for one key and one exact set of modifiers, or -1. FNOINVERT is masked out
    // so that the cases can list only the modifiers that matter.
    auto command_of = [&](BYTE flags, WORD key) -> int {
        for (int i = 0; i < n; i++)
            if ((keys[i].fVirt & ~FNOINVERT) == flags && keys[i].key == key)
                return keys[i].cmd;
        return -1;
    };
    // With FVIRTKEY the key is a virtual key code, which is the capital letter for letter keys.
    // The two cases with flags 0 are character codes instead, so '=' and '-' match the typed
    // character whatever key produces it.
    const BYTE V = FVIRTKEY, C = FVIRTKEY | FCONTROL, S = FVIRTKEY | FSHIFT, A = FVIRTKEY | FALT;
    struct { BYTE flags; WORD key; int cmd; } cases[] = {
        {V, VK_ADD, 40055}, {V, 'N', 40055}, {0, '=', 40055},
        {V, VK_SUBTRACT, 40056}, {V, 'P', 40056}, {0, '-', 40056},
        {V, 'A', 40095}, {C, 'A', 40143}, {C, 'B', 40097}, {V, 'C', 40076}, {C, 'C', 40052},
        {V, 'M', 40093}, {C, 'S', 40005}, {A, 'S', 40124}, {A, 'T', 40133},
        {V, 'U', 40131}, {S, 'U', 40131}, {A, 'U', 40118}, {V, VK_ESCAPE, 40168},
        {V, VK_F1, 40077}, {S, VK_F1, 40084}, {C, VK_F7, 40178}, {V, VK_F12, 40166},
        {C, 'X', 40001}, {V, 'Z', 40132},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.cmd, command_of(c.flags, c.key)) << "key " << c.key << " flags " << (int)c.flags;
    // Without FNOINVERT Windows highlights the matching top-level menu item whenever the shortcut
    // is pressed.
    for (int i = 0; i < n; i++)
        EXPECT_TRUE(keys[i].fVirt & FNOINVERT) << "entry " << i << " inverts the menu bar";
    DestroyAcceleratorTable(table);
}

TEST(Resources, IconAndStartupBox)
{
    HMODULE self = GetModuleHandleA(nullptr);
    EXPECT_NE(nullptr, LoadIconA(self, MAKEINTRESOURCEA(IDI_VORTREL)));
    // The dialog is only looked up, not created, so no window opens. The cast is needed because
    // the type of RT_DIALOG follows the UNICODE setting while this call takes narrow strings.
    EXPECT_NE(nullptr, FindResourceA(self, MAKEINTRESOURCEA(IDD_STARTUP_BOX), (LPCSTR)RT_DIALOG));
}

// Gives each test a real but never shown window with the game menu attached, since SetMenu and
// GetMenu work only on an existing window.
class MenuBar : public ::testing::Test {
protected:
    void SetUp() override
    {
        // STATIC is a class that Windows itself provides, so the fixture doesn't depend on
        // register_window_classes.
        TopLevelWindow = CreateWindowA("STATIC", "menu test", WS_OVERLAPPEDWINDOW, 0, 0, 300,
                                       200, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(nullptr, TopLevelWindow);
        GameMenu = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDM_GAME_MENU));
        EditorMenu = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDM_EDITOR_MENU));
        SetMenu(TopLevelWindow, GameMenu);
        MenuBarShown = 1;
        gEditMode = 0;
    }
    void TearDown() override
    {
        // Detached first, because DestroyWindow also destroys the menu still attached to its
        // window, and both menus are destroyed here by hand.
        SetMenu(TopLevelWindow, nullptr);
        DestroyMenu(GameMenu);
        DestroyMenu(EditorMenu);
        DestroyWindow(TopLevelWindow);
        TopLevelWindow = nullptr;
        gEditMode = 0;
    }
};

// The steps build on each other, each starting from the bar the previous one left. The second
// argument chooses the action: 0 toggles, 1 shows, -1 hides and -2 only measures.
TEST_F(MenuBar, ModesAttachDetachAndMeasure)
{
    // The space is kept as a negative number, the menu height below zero while the bar is shown
    // and 0 while it's hidden.
    const int shown_space = -GetSystemMetrics(SM_CYMENU);
    set_menu_bar(0, 0);   // the start-up toggle hides it
    EXPECT_EQ(0, MenuBarShown);
    EXPECT_EQ(0, gMenuBarSpace);
    EXPECT_EQ(nullptr, GetMenu(TopLevelWindow));

    set_menu_bar(1, 0);   // toggled twice: as it was
    EXPECT_EQ(1, MenuBarShown);
    EXPECT_EQ(shown_space, gMenuBarSpace);
    EXPECT_EQ(GameMenu, GetMenu(TopLevelWindow));

    // Serves as a witness: a call that really shows the bar clears this flag, so its staying 1
    // proves that nothing was done.
    RestoreMenuBar = 1;
    set_menu_bar(0, 1);   // already shown: nothing changes
    EXPECT_EQ(1, RestoreMenuBar);
    EXPECT_EQ(GameMenu, GetMenu(TopLevelWindow));

    set_menu_bar(0, -1);
    EXPECT_EQ(0, MenuBarShown);
    EXPECT_EQ(nullptr, GetMenu(TopLevelWindow));

    // An impossible value, so the 0 that follows must have been computed by this call and not left
    // over.
    gMenuBarSpace = 1234;
    set_menu_bar(0, -2);  // only recomputes the space
    EXPECT_EQ(0, gMenuBarSpace);
    EXPECT_EQ(nullptr, GetMenu(TopLevelWindow));

    // The bar is hidden at this point, so unlike the earlier call this one has work to do and
    // clears the flag.
    RestoreMenuBar = 1;
    gEditMode = 1;
    set_menu_bar(0, 1);   // the editor's bar, and the restore request is met
    EXPECT_EQ(EditorMenu, GetMenu(TopLevelWindow));
    EXPECT_EQ(shown_space, gMenuBarSpace);
    EXPECT_EQ(0, RestoreMenuBar);
}

TEST(WindowClasses, AllSeventeenRegistered)
{
    boxes_shown = 0;
    gMessageBoxHook = count_box;
    // Classes are registered under this instance, and the lookups below must pass the same one to
    // find them.
    GlobalInst = GetModuleHandleA(nullptr);
    // Windows refuses to register a class name twice for one module, so a second call in the same
    // process would fail and raise the box count.
    register_window_classes();
    gMessageBoxHook = nullptr;
    EXPECT_EQ(0, boxes_shown);   // no registration failed

    const UINT standard = CS_VREDRAW | CS_HREDRAW | CS_OWNDC | CS_BYTEALIGNCLIENT;
    struct { const char *name; bool arrow; } classes[] = {
        {"MainWindowClass", false},        {"Unit1WindowClass", false},
        {"Unit2WindowClass", false},       {"MessageBarClass", false},
        {"ButtonBar1Class", false},        {"ButtonBar2Class", false},
        {"TurnDisplayClass", false},       {"CommandTentClass", false},
        {"GenericWindowClass", false},     {"LoadSaveClass", false},
        {"GenericWindowWithCursor", true}, {"MyMsgBoxWindowClass", true},
        {"MyMsgBoxWindowClassNew", true},  {"OverviewWindowClass", true},
        {"KAZOverviewWindowClass", true},  {"GameIntroClass", true},
        {"SmackerWinClass", true},
    };
    for (const auto &c : classes) {
        WNDCLASSA cls;
        ASSERT_TRUE(GetClassInfoA(GlobalInst, c.name, &cls)) << c.name;
        // A class without a cursor leaves it to the window to set one on mouse moves, while the
        // others get the arrow from Windows.
        EXPECT_EQ(c.arrow, cls.hCursor != nullptr) << c.name;
        EXPECT_EQ(nullptr, cls.hIcon) << c.name;
        EXPECT_EQ(nullptr, cls.hbrBackground) << c.name;
        // This class alone drops the redraw flags and adds CS_NOCLOSE, which disables Close in the
        // window menu.
        UINT want = std::string(c.name) == "SmackerWinClass"
                        ? (UINT)(CS_OWNDC | CS_NOCLOSE | CS_BYTEALIGNCLIENT)
                        : standard;
        // The map window answers double clicks.
        if (std::string(c.name) == "MainWindowClass")
            want |= CS_DBLCLKS;
        EXPECT_EQ(want, cls.style) << c.name;
    }
}

}  // namespace
