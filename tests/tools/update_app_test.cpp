// Ostrik's application: the interpreter check, the "/i:" and four-field
// forms, and the end with the reboot note or the self-update helper.
#include <gtest/gtest.h>
#include "platform/dialogs/message_box.h"
#include "tool_fixture.h"
#include "tools/common/darv_product.h"
#include "tools/common/korvel_files.h"
#include "tools/update/patch_app.h"
#include "tools/update/patch_details_dlg.h"
#include "tools/update/resource.h"
#include "tools/update/status_dlg.h"
#include "tools/update/update_state.h"
#include "tools/update/wizard.h"
#include <commctrl.h>
#include <string>
#include <vector>

using namespace toolfix;

namespace {

std::vector<std::string> gBoxes;

HWND MakeWindow(const char* cls, const char* title)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = cls;
    RegisterClassA(&wc);
    return CreateWindowA(cls, title, WS_OVERLAPPEDWINDOW, 0, 0, 100, 80, nullptr, nullptr, wc.hInstance, nullptr);
}

bool WaitFile(const std::string& path, int ms)
{
    for (int t = 0; t < ms && !Exists(path); t += 50)
        Sleep(50);
    return Exists(path);
}

void ClearPendingRenames()
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "System\\CurrentControlSet\\Control\\Session Manager", 0,
                      KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
        RegDeleteValueA(key, "PendingFileRenameOperations");
        RegCloseKey(key);
    }
}

class UpdateAppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gBoxes.clear();
        DlgSetMessageBoxHook([](const char* text, const char*, UINT) {
            gBoxes.push_back(text);
            return IDOK;
        });
        gRebootNeeded = gSelfUpdateDone = gAutomaticMode = 0;
        gSelfUpdateHelper.Empty();
        gProductList.DeleteAll();
        CDARVPatchApp::s_interpreterWaitMs = 1;
        CDARVPatchApp::s_productWaitMs = 0;
        CDARVPatchApp::s_closeWaitMs = 3000;
        CDARVPatchApp::s_closeRounds = 2;
        CDARVStatusDlg::s_pauseMs = 0;
        CopyFileA(TOOL_STUB_EXE, Here("stub.exe").c_str(), FALSE);
        DeleteFileA(Here("stub.exe.ran").c_str());
    }
    void TearDown() override
    {
        DlgSetMessageBoxHook(nullptr);
        CDialog::SetModalHook(nullptr);
        gProductList.DeleteAll();
        gRebootNeeded = gSelfUpdateDone = gAutomaticMode = 0;
        gSelfUpdateHelper.Empty();
    }
    // A product folder with its files and a patch unpacked into the
    // temporary folder, as a running product leaves it.
    std::string PrepareUnpacked()
    {
        std::string prod = Here("prod\\TARN\\");
        DeleteTree(Here("prod"));
        MakeDirs(prod);
        WriteText(prod + "KORVEL.INF", "[Ident]\r\nPatchVersion=1.0.0.0\r\n");
        WriteText(prod + "LANGUAGE.INF", "[Ident]\r\nTitle=Tarn Game\r\nDirName=tarn\r\n");
        WriteText(prod + "TARN.DAT", "old");
        std::string temp = TempFolder().str();
        WriteText(temp + "Ostrik.inf", "[Files]\r\nFile1=TARN.DAT *DESTDIR\r\n[Info]\r\nPatchVersion=2.0.0.1\r\n");
        WriteText(temp + "TARN.DAT", "new");
        return prod;
    }

    CDARVPatchApp m_app;
};

TEST_F(UpdateAppTest, AnInterpreterThatStaysOpenEndsTheProgram)
{
    EXPECT_TRUE(m_app.CheckInterpreter());
    HWND vem = MakeWindow("FixtureVemWinFrame", "Vem Interpreter");
    ASSERT_TRUE(vem);
    EXPECT_FALSE(m_app.CheckInterpreter());
    ASSERT_EQ(gBoxes.size(), 1u);
    EXPECT_EQ(gBoxes[0], "Vem Interpreter is still running.\nPlease close this application and rerun Autoupdate.");
    DestroyWindow(vem);
    EXPECT_TRUE(m_app.CheckInterpreter());
}

TEST_F(UpdateAppTest, InstalledFormRunsTheWizardInAutomaticModeOrSaysTheProductIsMissing)
{
    UpdateCommandLine cmd = SplitCommandLine(("/i:" + Here("nothing\\") + " extra").c_str());
    m_app.RunInstalledProduct(cmd);
    ASSERT_EQ(gBoxes.size(), 1u);
    EXPECT_EQ(gBoxes[0], "There was a problem locating the specified product.\nPlease verify that the product is installed.");
    EXPECT_EQ(gAutomaticMode, 0);

    std::string prod = PrepareUnpacked();
    int wizards = 0;
    CDialog::SetModalHook([&](CDialog& dlg, INT_PTR* r) {
        wizards += dynamic_cast<CDARVAutomatedUpdate*>(&dlg) != nullptr;
        *r = IDCANCEL;
        return true;
    });
    m_app.RunInstalledProduct(SplitCommandLine(("/i:" + prod + " -x").c_str()));
    EXPECT_EQ(wizards, 1);
    EXPECT_EQ(gAutomaticMode, 1);
    ASSERT_EQ(gProductList.GetCount(), 1);
    EXPECT_STREQ(gProductList.GetAt(0)->title, "Tarn Game");
    EXPECT_STREQ(m_app.m_installedPath, prod.c_str());
}

TEST_F(UpdateAppTest, FourFieldFormClosesTheProductInstallsTheUnpackedPatchAndRestarts)
{
    std::string prod = PrepareUnpacked();
    HWND product = MakeWindow("FixtureTarnProduct", "Tarn Product");
    ASSERT_TRUE(product);
    std::string line = "/Tarn Product /FixtureTarnProduct/" + prod + "/\"" + Here("stub.exe") + "\" -again ";
    m_app.RunInstallUnpacked(SplitCommandLine(line.c_str()));
    EXPECT_FALSE(IsWindow(product));
    EXPECT_EQ(ReadText(prod + "TARN.DAT"), "new");
    EXPECT_EQ(ReadProfileString("Ident", "PatchVersion", "", 20, (prod + "KORVEL.INF").c_str()).str(), "2.0.0.1");
    EXPECT_FALSE(Exists(TempFolder().str() + "TARN.DAT"));
    EXPECT_FALSE(Exists(TempFolder().str() + "Ostrik.inf"));
    ASSERT_TRUE(WaitFile(Here("stub.exe.ran"), 10000));
    EXPECT_NE(ReadText(Here("stub.exe.ran")).find("-again"), std::string::npos);
    EXPECT_TRUE(gBoxes.empty());
}

// An installed path without its closing backslash still names the folder:
// the patch and its level go into the product, not beside it.
TEST_F(UpdateAppTest, FourFieldFormTakesTheFolderWithoutItsBackslash)
{
    std::string prod = PrepareUnpacked();
    std::string bare = prod.substr(0, prod.size() - 1);
    m_app.RunInstallUnpacked(SplitCommandLine(("/Tarn Product/FixtureNoSuchWindow/" + bare + "/").c_str()));
    EXPECT_EQ(ReadText(prod + "TARN.DAT"), "new");
    EXPECT_EQ(ReadProfileString("Ident", "PatchVersion", "", 20, (prod + "KORVEL.INF").c_str()).str(), "2.0.0.1");
    EXPECT_FALSE(Exists(bare + "KORVEL.INF"));
    EXPECT_TRUE(gBoxes.empty());
}

// A listed name that is a device ("aux.txt") would open the device: it is
// refused like a name with a folder, and the rest of the patch goes on.
TEST_F(UpdateAppTest, ADeviceNameInThePatchListIsRefused)
{
    std::string prod = PrepareUnpacked();
    std::string temp = TempFolder().str();
    ASSERT_TRUE(CopyFileA(HOSTILE_FIXTURES "/ostrik_device.inf", (temp + "Ostrik.inf").c_str(), FALSE));
    HWND product = MakeWindow("FixtureTarnProduct", "Tarn Product");
    ASSERT_TRUE(product);
    m_app.RunInstallUnpacked(SplitCommandLine(("/Tarn Product /FixtureTarnProduct/" + prod + "/").c_str()));
    EXPECT_EQ(ReadText(prod + "TARN.DAT"), "new");
    EXPECT_EQ(ReadProfileString("Ident", "PatchVersion", "", 20, (prod + "KORVEL.INF").c_str()).str(), "1.0.0.0");
    // The user is told that the patch did not go in whole.
    ASSERT_EQ(gBoxes.size(), 1u);
    EXPECT_EQ(gBoxes[0], "The update of Tarn Game could not be installed completely.");
}

// A port outside 1 to 65535 is refused with a message; the one before stays.
TEST_F(UpdateAppTest, APortOutsideItsRangeIsRefused)
{
    UpdateSettings saved = gUpdateSettings;
    gUpdateSettings.port = 21;
    ASSERT_TRUE(CopyFileA(HOSTILE_FIXTURES "/ostrik_port.ini", Here("OSTRIK_PORT.INI").c_str(), FALSE));
    LoadUpdateSettings(Here("OSTRIK_PORT.INI").c_str());
    EXPECT_EQ(gUpdateSettings.port, 21);
    ASSERT_EQ(gBoxes.size(), 1u);
    EXPECT_NE(gBoxes[0].find("\"70000\""), std::string::npos) << gBoxes[0];
    for (const char* bad : {"0", "-1", "65536", "21x", "abc"}) {
        WriteText(Here("OSTRIK_PORT.INI"), std::string("[Server]\r\nPort=") + bad + "\r\n");
        LoadUpdateSettings(Here("OSTRIK_PORT.INI").c_str());
        EXPECT_EQ(gUpdateSettings.port, 21) << bad;
    }
    EXPECT_EQ(gBoxes.size(), 6u);
    WriteText(Here("OSTRIK_PORT.INI"), "[Server]\r\nPort=65535\r\n");
    LoadUpdateSettings(Here("OSTRIK_PORT.INI").c_str());
    EXPECT_EQ(gUpdateSettings.port, 65535);
    gUpdateSettings = saved;
}

// The build lays out the settings beside OSTRIK.EXE; they read without a complaint.
TEST_F(UpdateAppTest, TheSettingsFileStandsBesideTheProgram)
{
    UpdateSettings saved = gUpdateSettings;
    std::string ini = std::string(VORTREL_BUILD_DIR) + "/bin/OSTRIK.INI";
    ASSERT_NE(GetFileAttributesA((std::string(VORTREL_BUILD_DIR) + "/bin/OSTRIK.EXE").c_str()),
              INVALID_FILE_ATTRIBUTES);
    ASSERT_NE(GetFileAttributesA(ini.c_str()), INVALID_FILE_ATTRIBUTES);
    gUpdateSettings = UpdateSettings();
    LoadUpdateSettings(ini.c_str());
    EXPECT_TRUE(gBoxes.empty());
    EXPECT_FALSE(gUpdateSettings.host.IsEmpty());
    EXPECT_EQ(gUpdateSettings.port, 21);
    EXPECT_NE(gUpdateSettings.publicKeyFile.Find("OSTRIK.KEY"), -1);
    gUpdateSettings = saved;
}

TEST_F(UpdateAppTest, APendingRebootSkipsTheRestartAndIsToldAtTheEnd)
{
    std::string prod = PrepareUnpacked();
    // The product's file is still open: it is replaced at the next start.
    HANDLE held = CreateFileA((prod + "TARN.DAT").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    std::string line = "/Tarn Product/FixtureNoSuchWindow/" + prod + "/\"" + Here("stub.exe") + "\"";
    m_app.RunInstallUnpacked(SplitCommandLine(line.c_str()));
    CloseHandle(held);
    EXPECT_EQ(gRebootNeeded, 1);
    EXPECT_EQ(ReadText(prod + "TARN.UPD"), "new");
    Sleep(500);
    EXPECT_FALSE(Exists(Here("stub.exe.ran")));

    // At the end: the note, and no helper even after a self-update.
    CopyFileA(TOOL_STUB_EXE, Here("DARVFix.exe").c_str(), FALSE);
    DeleteFileA(Here("DARVFix.exe.ran").c_str());
    gSelfUpdateDone = 1;
    gSelfUpdateHelper = Here("DARVFix.exe").c_str();
    m_app.ExitInstance();
    ASSERT_EQ(gBoxes.size(), 1u);
    EXPECT_EQ(gBoxes[0], "Changes will not go into effect until system is rebooted.");
    Sleep(500);
    EXPECT_FALSE(Exists(Here("DARVFix.exe.ran")));
    ClearPendingRenames();
}

TEST_F(UpdateAppTest, EndStartsTheVerifiedHelperWithTheProgramsOwnPath)
{
    CopyFileA(TOOL_STUB_EXE, Here("DARVFix.exe").c_str(), FALSE);
    DeleteFileA(Here("DARVFix.exe.ran").c_str());
    gSelfUpdateDone = 1;
    m_app.ExitInstance();  // no verified helper: nothing starts
    Sleep(300);
    EXPECT_FALSE(Exists(Here("DARVFix.exe.ran")));

    gSelfUpdateHelper = Here("DARVFix.exe").c_str();
    m_app.ExitInstance();
    ASSERT_TRUE(WaitFile(Here("DARVFix.exe.ran"), 10000));
    EXPECT_NE(ReadText(Here("DARVFix.exe.ran")).find(DlgModulePath().c_str()), std::string::npos);
    EXPECT_TRUE(gBoxes.empty());
}

TEST(UpdateDialogsTest, NotesAreShownOnceAndTheButtonsFollowTheCorner)
{
    std::string notes = Here("1020ABCD.TXT");
    WriteText(notes, "First line\r\nSecond line\r\n");
    CDARVPatchDetailsDlg dlg;
    dlg.m_notesPath = notes.c_str();
    ASSERT_TRUE(dlg.Create(IDD_PATCH_DETAILS, nullptr));
    EXPECT_STREQ(dlg.GetDlgItemText(IDC_NOTES), "First line\r\nSecond line");
    EXPECT_FALSE(Exists(notes));

    ::SetWindowPos(dlg.m_hWnd, nullptr, 0, 0, 900, 700, SWP_NOMOVE | SWP_NOZORDER);
    RECT client, cont, cancel, print, edit;
    dlg.GetClientRect(&client);
    auto rect_of = [&](int id, RECT* r) {
        ::GetWindowRect(dlg.GetDlgItem(id), r);
        MapWindowPoints(nullptr, dlg.m_hWnd, reinterpret_cast<POINT*>(r), 2);
    };
    rect_of(IDC_CONTINUE, &cont);
    rect_of(IDC_DETAILS_CANCEL, &cancel);
    rect_of(IDC_PRINT, &print);
    rect_of(IDC_NOTES, &edit);
    EXPECT_EQ(cont.right, client.right - 7);
    EXPECT_EQ(cont.bottom, client.bottom - 7);
    EXPECT_EQ(cancel.right, cont.left - 7);
    EXPECT_EQ(print.right, cancel.left - 7);
    EXPECT_EQ(edit.left, 7);
    EXPECT_EQ(edit.right, client.right - 7);
    EXPECT_EQ(edit.bottom, print.top - 7);
    dlg.DestroyWindow();

    // A second run finds no notes file and shows nothing.
    CDARVPatchDetailsDlg again;
    again.m_notesPath = notes.c_str();
    ASSERT_TRUE(again.Create(IDD_PATCH_DETAILS, nullptr));
    EXPECT_STREQ(again.GetDlgItemText(IDC_NOTES), "");
    again.DestroyWindow();

    // Notes that are too large or no text are not shown; they go all the same.
    struct Hostile {
        std::string bytes;
        const char* shown;
    } hostile[] = {
        {std::string(NOTES_LIMIT + 10, 'x'), NOTES_TOO_LARGE},
        {std::string("Notes\r\n\0\x01\x02 binary\r\n", 19), NOTES_NOT_TEXT},
    };
    for (const Hostile& h : hostile) {
        WriteText(notes, h.bytes);
        CDARVPatchDetailsDlg bad;
        bad.m_notesPath = notes.c_str();
        ASSERT_TRUE(bad.Create(IDD_PATCH_DETAILS, nullptr));
        EXPECT_STREQ(bad.GetDlgItemText(IDC_NOTES), h.shown);
        EXPECT_FALSE(Exists(notes));
        bad.DestroyWindow();
    }

    // The About box shows the program's own version resource.
    CDARVAboutDlg about;
    ASSERT_TRUE(about.Create(IDD_ABOUT, nullptr));
    std::string text = CString(about.GetDlgItemText(IDC_ABOUT_TEXT)).str();
    EXPECT_NE(text.find("Version 1, 0, 0, 0"), std::string::npos) << text;
    EXPECT_NE(text.find("Copyright"), std::string::npos) << text;
    about.DestroyWindow();
}

TEST(UpdateWizardTest, SearchFoundListChecksAndDownloadRows)
{
    KorvelIniGuard ini;
    KorvelKeyGuard key;
    gProductList.DeleteAll();
    gProductFound = 0;
    gAutomaticMode = 0;
    {
        CDARVAutomatedUpdate wizard;
        ASSERT_TRUE(wizard.Create(IDD_WIZARD, nullptr));
        wizard.ShowWindow(SW_SHOW);
        EXPECT_EQ(wizard.CurrentPage(), 0);
        EXPECT_FALSE(IsWindowEnabled(wizard.GetDlgItem(IDC_BACK)));
        // The picture stays inside its place: above the separator line
        // (184 dialog units down) and the Help button, left of the pages.
        RECT picture, help, pages, separator = {0, 184, 0, 185};
        auto rect_of = [&](int id, RECT* r) {
            ::GetWindowRect(wizard.GetDlgItem(id), r);
            MapWindowPoints(nullptr, wizard.m_hWnd, reinterpret_cast<POINT*>(r), 2);
        };
        rect_of(IDC_PICTURE, &picture);
        rect_of(IDC_HELP_BUTTON, &help);
        rect_of(IDC_LOCATOR, &pages);
        ::MapDialogRect(wizard.m_hWnd, &separator);
        EXPECT_LE(picture.bottom, separator.top);
        EXPECT_LE(picture.bottom, help.top);
        EXPECT_LE(picture.right, pages.left);
        BITMAP shown = {};
        HBITMAP bitmap = reinterpret_cast<HBITMAP>(
            ::SendMessageA(wizard.GetDlgItem(IDC_PICTURE), STM_GETIMAGE, IMAGE_BITMAP, 0));
        ASSERT_TRUE(bitmap && GetObjectA(bitmap, sizeof shown, &shown));
        EXPECT_LE(shown.bmHeight, picture.bottom - picture.top);
        EXPECT_GE(shown.bmHeight, (picture.bottom - picture.top) * 9 / 10);
        // Nothing installed: Next starts the search, which says so and holds Next.
        wizard.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_NEXT, BN_CLICKED), 0);
        DlgPumpMessages();
        EXPECT_EQ(wizard.CurrentPage(), 1);
        EXPECT_STREQ(wizard.Page(1)->GetDlgItemText(IDC_SEARCH_TEXT),
                     "Unable to locate any valid Products.\nPlease check to see if your product(s) have been installed.");
        EXPECT_FALSE(IsWindowEnabled(wizard.GetDlgItem(IDC_NEXT)));
        EXPECT_TRUE(IsWindowEnabled(wizard.GetDlgItem(IDC_BACK)));
    }

    // Two products in the folder of KORVEL.INI's [KorvelDirs]: the search
    // finds them and moves on to page 2 by itself.
    DeleteTree(Here("roots"));
    for (const char* name : {"ALPHA", "BETA"}) {
        std::string dir = Here(std::string("roots\\") + name + "\\");
        MakeDirs(dir);
        WriteText(dir + "KORVEL.INF", "[Ident]\r\nPatchDate=01/02/03\r\n");
        WriteText(dir + "LANGUAGE.INF", std::string("[Ident]\r\nTitle=") + name + " Game\r\nDirName=" + name + "\r\n");
    }
    ini.Write("[KorvelDirs]\r\n" + Here("roots") + "=1\r\n");
    gProductList.DeleteAll();
    gProductFound = 0;
    CDARVAutomatedUpdate wizard;
    ASSERT_TRUE(wizard.Create(IDD_WIZARD, nullptr));
    wizard.ShowWindow(SW_SHOW);
    wizard.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_NEXT, BN_CLICKED), 0);
    for (int i = 0; i < 100 && wizard.CurrentPage() != 2; ++i) {
        DlgPumpMessages();
        Sleep(20);
    }
    ASSERT_EQ(wizard.CurrentPage(), 2);
    ASSERT_EQ(gProductList.GetCount(), 2);
    auto* found = static_cast<CDARVFoundProductsDlg*>(wizard.Page(2));
    HWND list = found->GetDlgItem(IDC_FOUND_LIST);
    ASSERT_EQ(ListView_GetItemCount(list), 2);
    EXPECT_EQ(ListView_GetItemState(list, 0, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2));
    char date[32] = "";
    ListView_GetItemText(list, 0, 1, date, sizeof date);
    EXPECT_STREQ(date, "01/02/03");

    // A click on the first row clears its box; a click below the rows changes nothing.
    RECT item, win, client;
    ListView_GetItemRect(list, 0, &item, LVIR_LABEL);
    GetWindowRect(list, &win);
    POINT origin = {0, 0};
    ClientToScreen(list, &origin);
    POINT onRow = {item.left + 5 + origin.x - win.left, (item.top + item.bottom) / 2 + origin.y - win.top};
    found->ToggleAt(onRow);
    EXPECT_EQ(gProductList.GetAt(0)->selected, 0);
    EXPECT_EQ(ListView_GetItemState(list, 0, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1));
    GetClientRect(list, &client);
    found->ToggleAt(POINT{onRow.x, client.bottom - 4});
    EXPECT_EQ(gProductList.GetAt(0)->selected, 0);
    EXPECT_EQ(gProductList.GetAt(1)->selected, 1);

    // Page 3 has a row for the selected product only.
    wizard.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_NEXT, BN_CLICKED), 0);
    EXPECT_EQ(wizard.CurrentPage(), 3);
    EXPECT_FALSE(IsWindowEnabled(wizard.GetDlgItem(IDC_NEXT)));
    HWND rows = wizard.DownloadPage()->GetDlgItem(IDC_DOWNLOAD_LIST);
    ASSERT_EQ(ListView_GetItemCount(rows), 1);
    char title[64] = "";
    ListView_GetItemText(rows, 0, 0, title, sizeof title);
    EXPECT_STREQ(title, "BETA Game");
    EXPECT_STREQ(wizard.DownloadPage()->RowStatus(0), "Pending");
    gProductList.DeleteAll();
}

}  // namespace
