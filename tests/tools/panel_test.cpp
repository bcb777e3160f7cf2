// The panel's dialogs and the checks of its actions.
#include <gtest/gtest.h>
#include "platform/dialogs/dialogs.h"
#include "tool_fixture.h"
#include "tools/common/korvel_files.h"
#include "tools/panel/panel_actions.h"
#include "tools/panel/panel_app.h"
#include "tools/panel/panel_dlg.h"
#include "tools/panel/product_list_dlg.h"

using namespace toolfix;

namespace {

// Message boxes are answered with OK by a hook and recorded as "caption: text", so no test stops
// at a box and the wording can be checked. The folder tree is removed on both sides of each test.
class PanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DeleteTree(Here("roots"));
        DlgSetMessageBoxHook([this](const char* text, const char* caption, UINT) {
            messages_.push_back(std::string(caption) + ": " + text);
            return IDOK;
        });
    }
    void TearDown() override
    {
        // The hook holds a pointer to this fixture, so it must be gone before the fixture is
        // destroyed.
        DlgSetMessageBoxHook(nullptr);
        DeleteTree(Here("roots"));
    }
    // The extra text goes into KORVEL.INF, where the WebPage and Readme keys are placed, while the
    // title goes into LANGUAGE.INF.
    void Product(const std::string& folder, const std::string& title, const std::string& ident = "")
    {
        MakeDirs(folder);
        WriteText(folder + "\\KORVEL.INF", "[Ident]\r\n" + ident);
        WriteText(folder + "\\LANGUAGE.INF", "[Ident]\r\nTitle=" + title + "\r\n");
    }
    std::vector<std::string> messages_;
    KorvelKeyGuard key_;
    KorvelIniGuard ini_;
};

// A modeless stand-in for the list's modal run: the test presses its buttons.
class ListProbe : public CProductListDlg {
public:
    using CProductListDlg::CProductListDlg;
    // These accessors open up the dialog's modal state, which shows how a modal run would have
    // ended although the list was made with Create.
    INT_PTR Result() const { return m_modalResult; }
    bool Ended() const { return m_modalEnded; }
    HWND List() const { return m_list; }
};

TEST_F(PanelTest, ProductListNeedsAChoiceAndHandsBackFolderAndTitle)
{
    MakeDirs(Here("roots\\a"));
    // The key has no value after the equals sign, and the folder still counts as a root: the list
    // below has two entries.
    ini_.Write("[KorvelDirs]\r\n" + Here("roots\\a") + "=\r\n");
    Product(Here("roots\\a\\ONE"), "Product One");
    AddProductKey("NODIR", "Keyed Without Folder", "");

    char folder[PRODUCT_FOLDER_SIZE] = "unchanged";
    ListProbe list(PRODUCT_MODE_WEB, folder, nullptr);
    ASSERT_TRUE(list.Create(IDD_PRODUCT_LIST));
    EXPECT_STREQ(list.GetDlgItemText(IDC_PROMPT),
                 "These products were found on your system.\nSelect the product webpage to visit.");
    EXPECT_EQ(SendMessageA(list.List(), LB_GETCOUNT, 0, 0), 2);

    // SendMessage returns after the command has been handled, so the state can be checked directly
    // afterwards.
    list.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_FALSE(list.Ended()) << "OK without a choice keeps the list open";

    // Registry entries come first: index 1 is the folder product.
    SendMessageA(list.List(), LB_SETCURSEL, 1, 0);
    list.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_TRUE(list.Ended());
    EXPECT_EQ(list.Result(), IDOK);
    EXPECT_STREQ(folder, Here("roots\\a\\ONE").c_str());
    EXPECT_STREQ(list.GetChosenTitle(), "Product One");

    // The buffer still holds the path of Product One, so the empty string checked below shows that
    // the dialog really wrote to it.
    ListProbe again(PRODUCT_MODE_REMOVE, folder, nullptr);
    ASSERT_TRUE(again.Create(IDD_PRODUCT_LIST));
    // Index 0 is the registry entry, which was added with an empty folder.
    SendMessageA(again.List(), LB_SETCURSEL, 0, 0);
    again.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PRODUCT_LIST, LBN_DBLCLK), reinterpret_cast<LPARAM>(again.List()));
    EXPECT_EQ(again.Result(), IDOK);
    EXPECT_STREQ(again.GetChosenTitle(), "Keyed Without Folder");
    EXPECT_STREQ(folder, "") << "an entry without a folder gives none";

    // Mode 0 matches none of the special prompts and gets the general one.
    ListProbe cancelled(0, folder, nullptr);
    // Filled after the constructor has run, so the empty result at the end must come from opening
    // or cancelling the dialog.
    strcpy(folder, "x");
    ASSERT_TRUE(cancelled.Create(IDD_PRODUCT_LIST));
    EXPECT_STREQ(cancelled.GetDlgItemText(IDC_PROMPT),
                 "These products were found on your system.\nSelect the product to work with below.");
    cancelled.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_EQ(cancelled.Result(), IDCANCEL);
    EXPECT_STREQ(folder, "");
    EXPECT_TRUE(messages_.empty());
}

TEST_F(PanelTest, ProductListWithNothingFoundSaysSoAndCancels)
{
    char folder[PRODUCT_FOLDER_SIZE] = "";
    ListProbe list(PRODUCT_MODE_README, folder, nullptr);
    // With no roots and no product keys the dialog ends itself while it is being created. Create
    // still reports success, so the outcome has to be read from the modal state.
    ASSERT_TRUE(list.Create(IDD_PRODUCT_LIST));
    EXPECT_TRUE(list.Ended());
    EXPECT_EQ(list.Result(), IDCANCEL);
    EXPECT_EQ(messages_, (std::vector<std::string>{"Korvel Utilities: No Korvel products found!"}));
}

TEST_F(PanelTest, PanelButtonsTakeTheirPicturesAndFiveHaveTips)
{
    CUtilPanelDlg panel;
    ASSERT_TRUE(panel.Create(IDD_UTILPANEL_DIALOG));
    // The expected sizes differ from button to button, so a picture on the wrong button would show
    // up. The empty tip marks the one button without a tool, which is why the tool count is 5 for
    // six buttons.
    struct { int id; int w, h; const char* tip; } buttons[] = {
        {IDC_UPDATE, 122, 20, "Check the Internet for Patches, Updates and Enhancements to your products."},
        {IDC_UNINSTALL, 92, 18, "Remove a product from your system."},
        {IDC_SUPPORT, 82, 22, "View Phone Numbers for Technical Support and Customer Service"},
        {IDC_WEB, 170, 17, "Visit us on the World Wide Web."},
        {IDC_README, 88, 19, ""},
        {IDCANCEL, 45, 22, "Exit Korvel Utilities"},
    };
    for (const auto& b : buttons) {
        RECT r;
        GetWindowRect(panel.GetDlgItem(b.id), &r);
        EXPECT_EQ(r.right - r.left, b.w) << b.id;
        EXPECT_EQ(r.bottom - r.top, b.h) << b.id;
        EXPECT_STREQ(panel.ToolTip().GetToolText(panel.GetDlgItem(b.id)), b.tip) << b.id;
    }
    EXPECT_EQ(panel.ToolTip().GetToolCount(), 5);
    EXPECT_NE(panel.Button(5).GetDownBitmap(), nullptr);

    // System command 16 (low four bits aside) opens the About box.
    std::vector<UINT> opened;
    // Answers in place of the About box, which would otherwise wait for a click, and records which
    // template was asked for.
    CDialog::SetModalHook([&](CDialog& dlg, INT_PTR* result) {
        opened.push_back(dlg.GetTemplateId());
        *result = IDOK;
        return true;
    });
    // Windows uses the low four bits of a system command itself. 16 | 5 is 21, and masking those
    // bits off gives 16 again.
    panel.SendMessage(WM_SYSCOMMAND, 16 | 5, 0);
    CDialog::SetModalHook(nullptr);
    EXPECT_EQ(opened, (std::vector<UINT>{IDD_ABOUTBOX}));
    panel.DestroyWindow();
}

TEST_F(PanelTest, ThePanelOpensCentredWithItsButtonsOnOneLine)
{
    CUtilPanelDlg panel;
    ASSERT_TRUE(panel.Create(IDD_UTILPANEL_DIALOG));
    RECT r, work;
    GetWindowRect(panel.m_hWnd, &r);
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    // The division by two drops halves, so a window of odd size can be a pixel off the exact
    // middle; the check allows two.
    EXPECT_LE(abs((r.left + r.right) / 2 - (work.left + work.right) / 2), 2);
    EXPECT_LE(abs((r.top + r.bottom) / 2 - (work.top + work.bottom) / 2), 2);
    // Each button centred on the widest one's middle.
    int centre = -1;
    for (int id : {IDC_UPDATE, IDC_UNINSTALL, IDC_SUPPORT, IDC_WEB, IDC_README, IDCANCEL}) {
        RECT b;
        GetWindowRect(panel.GetDlgItem(id), &b);
        int c = (b.left + b.right) / 2;
        // The first button sets the reference for the others. A width of 45 and one of 122 cannot
        // share an exact middle, hence the tolerance of one pixel.
        if (centre < 0)
            centre = c;
        EXPECT_LE(abs(c - centre), 1) << id;
    }
    panel.DestroyWindow();
}

TEST_F(PanelTest, SupportWithoutAHelpFileSaysSoAndTheClicksMeanwhileAreDropped)
{
    CUtilPanelDlg panel;
    ASSERT_TRUE(panel.Create(IDD_UTILPANEL_DIALOG));
    CUtilPanelApp app;   // the help file is the application's
    app.m_helpFilePath = Here("no_such_help.HLP").c_str();
    // Clicks on UPDATE while the box stands: they must not act afterwards.
    HWND update = panel.GetDlgItem(IDC_UPDATE);
    // Replaces the fixture's hook for the rest of the test, and TearDown removes it. It refers to
    // locals of this test, so no box may come up after they are gone.
    DlgSetMessageBoxHook([&](const char* text, const char* caption, UINT) {
        messages_.push_back(std::string(caption) + ": " + text);
        // Posted while the support command is still being handled, so the clicks lie in the queue
        // when the box closes.
        PostMessageA(update, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        PostMessageA(update, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        return IDOK;
    });
    panel.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SUPPORT, BN_CLICKED),
                      reinterpret_cast<LPARAM>(panel.GetDlgItem(IDC_SUPPORT)));
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("Cannot find the help file"), std::string::npos) << messages_[0];
    EXPECT_NE(messages_[0].find("no_such_help.HLP"), std::string::npos);
    MSG msg;
    // Looks at mouse messages for any window of this thread without removing them. FALSE means
    // that the panel has already taken the clicks out of the queue.
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_NOREMOVE));
    panel.DestroyWindow();
}

TEST(PanelChecks, ReadmeNamesMustBePlainDocumentNames)
{
    // The last extension decides, in any letter case: "Notes 1.2.doc" passes despite its inner
    // dot, and "x.Cmd" does not. A name without an extension is refused as well. "C:readme.txt"
    // has no slash but still names a place on a drive, so the colon has to be caught too.
    struct { const char* name; bool ok; } cases[] = {
        {"readme.txt", true}, {"Notes 1.2.doc", true}, {"README.WRI", true},
        {"", false}, {"..\\..\\boot.ini", false}, {"docs\\readme.txt", false}, {"C:readme.txt", false},
        {"/etc/passwd", false}, {"..", false}, {"setup.exe", false}, {"RUN.BAT", false}, {"x.Cmd", false},
        {"link.lnk", false}, {"script.vbs", false}, {"readme", false}, {"page.hta", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsSafeReadmeName(c.name), c.ok) << c.name;
}

TEST(PanelChecks, OnlyWebAddressesGoToTheShell)
{
    struct { const char* address; bool ok; } cases[] = {
        {"http://www.korvel-online.example/", true}, {"HTTPS://secure.example/path?q=1", true},
        {"http://", false}, {"file:///C:/windows/system32/calc.exe", false}, {"C:\\evil.exe", false},
        {"ftp://files.example/", false}, {"javascript:alert(1)", false}, {"http://a b", false},
        {"", false}, {"  http://x.example", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsWebAddress(c.address), c.ok) << c.address;
}

TEST(PanelChecks, UpdateProgramIsBesideThePanelAndUninstallerCommandIsQuoted)
{
    CString self = DlgModulePath();
    // The + 1 keeps the backslash, so the file name can be joined on directly.
    EXPECT_STREQ(UpdateProgramPath(), self.Left(self.ReverseFind('\\') + 1) + "OSTRIK.EXE");
    // Both paths contain spaces, so each needs its own quotes, and -f stands directly before the
    // quoted path without a space.
    EXPECT_STREQ(UninstallerCommandLine("C:\\Program Files\\un.exe", "C:\\My Game\\UNINST.ISU"),
                 "\"C:\\Program Files\\un.exe\" -f\"C:\\My Game\\UNINST.ISU\"");
}

// Beside the test program there is no OSTRIK.EXE: the user is told.
TEST_F(PanelTest, AnUpdateProgramThatDoesNotStartIsReported)
{
    // If the file were there, the click below would start a real program, so the test stops here
    // instead.
    ASSERT_FALSE(Exists(UpdateProgramPath().str()));
    CUtilPanelDlg panel;
    ASSERT_TRUE(panel.Create(IDD_UTILPANEL_DIALOG));
    panel.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_UPDATE, BN_CLICKED),
                      reinterpret_cast<LPARAM>(panel.GetDlgItem(IDC_UPDATE)));
    // The window must still exist after the failed start, or the user would be left without a
    // panel.
    EXPECT_TRUE(IsWindow(panel.m_hWnd));
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("The update program could not be started: "), std::string::npos);
    EXPECT_NE(messages_[0].find("OSTRIK.EXE"), std::string::npos);
    panel.DestroyWindow();
}

TEST_F(PanelTest, RefusedWebAddressAndReadmeAreReportedAndPanelStays)
{
    std::string folder = Here("roots\\p");
    // Both values sit in the same KORVEL.INF, so one product serves for both refusals, and the
    // messages come in the order of the two calls below.
    Product(folder, "P", "WebPage=file:///C:/windows/notepad.exe\r\nReadme=..\\..\\x.exe\r\n");
    CUtilPanelDlg panel;
    ASSERT_TRUE(panel.Create(IDD_UTILPANEL_DIALOG));
    panel.OpenWebPage(folder.c_str());
    panel.ShowReadme(folder.c_str());
    EXPECT_TRUE(IsWindow(panel.m_hWnd));
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_NE(messages_[0].find("is not a web address"), std::string::npos);
    EXPECT_NE(messages_[0].find("file:///C:/windows/notepad.exe"), std::string::npos);
    EXPECT_NE(messages_[1].find("readme file of this product cannot be shown"), std::string::npos);
    panel.DestroyWindow();
}

std::vector<std::string> gOpened;
// The shell's open call reports success with a value above 32, so 33 is the smallest success. A
// test sets a lower number to play a failure.
INT_PTR gShellResult = 33;

// Takes the place of the real shell call: it notes the target and returns the prepared result, so
// no browser or editor opens during a test.
INT_PTR RecordOpen(HWND, const char* target)
{
    gOpened.push_back(target);
    return gShellResult;
}

TEST_F(PanelTest, ReadmeWithoutKeyOpensReadmeTxtInTheProductFolder)
{
    std::string folder = Here("roots\\r");
    Product(folder, "R");
    WriteText(folder + "\\readme.txt", "notes");
    gOpened.clear();
    // The function pointer is global, so the original is put back before the checks; other tests
    // would otherwise go on recording.
    ShellOpenFn saved = gShellOpen;
    gShellOpen = &RecordOpen;
    CUtilPanelDlg panel;
    // This dialog object was never created as a window, and showing the readme works without one.
    panel.ShowReadme(folder.c_str());
    panel.ShowReadme("");  // an entry without a folder does nothing
    gShellOpen = saved;
    EXPECT_EQ(gOpened, (std::vector<std::string>{folder + "\\readme.txt"}));
    EXPECT_TRUE(messages_.empty());
}

TEST_F(PanelTest, WebPageClosesThePanelOnSuccessAndExplainsAFailure)
{
    std::string folder = Here("roots\\w");
    Product(folder, "W");
    std::string own = Here("roots\\own");
    Product(own, "Own", "WebPage=https://tarn.example/game\r\n");
    ShellOpenFn saved = gShellOpen;
    gShellOpen = &RecordOpen;

    gOpened.clear();
    // A value of 32 or less is an error to the shell, so the panel has to show its message and
    // stay open.
    gShellResult = 2;
    CUtilPanelDlg failing;
    ASSERT_TRUE(failing.Create(IDD_UTILPANEL_DIALOG));
    failing.OpenWebPage(own.c_str());
    EXPECT_TRUE(IsWindow(failing.m_hWnd)) << "a failed opening keeps the panel";
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("launch  your browser and open https://tarn.example/game."), std::string::npos);
    failing.DestroyWindow();

    gShellResult = 33;
    CUtilPanelDlg panel;
    ASSERT_TRUE(panel.Create(IDD_UTILPANEL_DIALOG));
    // Copied before the call, because the panel closes itself on success and the check needs the
    // old handle.
    HWND h = panel.m_hWnd;
    panel.OpenWebPage(folder.c_str());
    gShellOpen = saved;
    EXPECT_FALSE(IsWindow(h)) << "success closes the panel";
    // The failed attempt is recorded too, so both targets appear. The second product has no
    // WebPage key and falls back to the home page.
    EXPECT_EQ(gOpened, (std::vector<std::string>{"https://tarn.example/game", KORVEL_HOME_PAGE}));
}

}  // namespace
