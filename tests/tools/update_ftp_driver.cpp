// The update wizard's download page against the fixture FTP server (run by
// update_ftp_test.py, which lays out the server, the settings OSTRIK.INI
// and the key beside this program, and copies this program into its work
// folder). Message boxes and the notes dialog answer through the seams.
#include <gtest/gtest.h>
#include "platform/dialogs/message_box.h"
#include "tool_fixture.h"
#include "tools/common/darv_product.h"
#include "tools/common/korvel_files.h"
#include "tools/common/update_log.h"
#include "tools/update/internet_hook.h"
#include "tools/update/patch_details_dlg.h"
#include "tools/update/patch_info.h"
#include "tools/update/resource.h"
#include "tools/update/update_run.h"
#include "tools/update/update_state.h"
#include "tools/update/wizard.h"
#include <cstring>
#include <map>
#include <vector>

using namespace toolfix;

namespace {

std::vector<std::string> gBoxes;
std::map<std::string, int> gNotesAnswer;  // by product title; 1 Continue, 2 Cancel
std::vector<std::string> gNotesShown;

void install_seams()
{
    gBoxes.clear();
    gNotesShown.clear();
    DlgSetMessageBoxHook([](const char* text, const char*, UINT type) {
        gBoxes.push_back(text);
        return (type & MB_YESNO) ? IDYES : IDOK;
    });
    CDialog::SetModalHook([](CDialog& dlg, INT_PTR* result) {
        auto* details = dynamic_cast<CDARVPatchDetailsDlg*>(&dlg);
        if (!details)
            return false;
        std::string notes = ReadText(details->m_notesPath.c_str());
        DeleteFileA(details->m_notesPath);
        gNotesShown.push_back(notes);
        *result = 1;
        for (auto& [title, answer] : gNotesAnswer)
            if (notes.find(title) != std::string::npos)
                *result = answer;
        return true;
    });
}

CDARVDownLoadProgress* s_page;
int s_stops;

void CALLBACK press_stop_when_downloading(HWND h, UINT, UINT_PTR id, DWORD)
{
    if (::IsWindowVisible(s_page->GetDlgItem(IDC_DOWNLOAD_PROGRESS)) && s_page->RowStatus(0) == "Downloading") {
        KillTimer(h, id);
        ++s_stops;
        s_page->StepStartButton();
    }
}

std::string Prod(const std::string& name)
{
    return Here("prod\\" + name + "\\");
}

std::string Fixture(const std::string& name)
{
    return Here("fixtures\\" + name);
}

CDARVProduct* AddProduct(const std::string& name, const char* patchVersion, const char* version = "1.0")
{
    std::string folder = Prod(name);
    DeleteTree(folder.substr(0, folder.size() - 1));
    MakeDirs(folder);
    WriteText(folder + "KORVEL.INF", std::string("[Ident]\r\nPatchVersion=") + patchVersion +
                                         "\r\nVersion=" + version + "\r\nPatchDate=Unknown\r\n");
    return gProductList.AddProduct((name + " Game").c_str(), name.c_str(), folder.c_str(), "Unknown",
                                   patchVersion, version);
}

std::string Ident(const std::string& name, const char* key)
{
    return ReadProfileString("Ident", key, "", 64, (Prod(name) + "KORVEL.INF").c_str()).str();
}

std::string VersionOf(const std::string& path)
{
    uint64_t v = 0;
    return ReadFileVersion(path.c_str(), &v) ? FormatFileVersion(v).str() : std::string("none");
}

class UpdateFtpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gProductList.DeleteAll();
        gProductFound = 0;
        gRebootNeeded = 0;
        gSelfUpdateDone = 0;
        gSelfUpdateHelper.Empty();
        gAutomaticMode = 1;
        gNotesAnswer.clear();
        install_seams();
    }
    void TearDown() override
    {
        m_frame.reset();
        DlgSetMessageBoxHook(nullptr);
        CDialog::SetModalHook(nullptr);
        gProductList.DeleteAll();
    }
    CDARVDownLoadProgress* Open()
    {
        m_frame = std::make_unique<CDARVAutomatedUpdate>();
        EXPECT_TRUE(m_frame->Create(IDD_WIZARD, nullptr));
        m_frame->ShowWindow(SW_SHOW);
        return m_frame->DownloadPage();
    }
    std::string FrameText(int id) { return CString(m_frame->GetDlgItemText(id)).str(); }
    std::string PageText(CDARVDownLoadProgress* p, int id) { return CString(p->GetDlgItemText(id)).str(); }

    std::unique_ptr<CDARVAutomatedUpdate> m_frame;
};

TEST_F(UpdateFtpTest, FullRunFindsDownloadsVerifiesAppliesAndRecordsThePatchLevel)
{
    AddProduct("GAME", "1.0.2.0");
    std::string dir = Prod("GAME");
    ASSERT_TRUE(CopyFileA(Fixture("ver_1_2_0_4.exe").c_str(), (dir + "GAME.DLL").c_str(), FALSE));
    ASSERT_TRUE(CopyFileA(Fixture("ver_1_3_0_0.exe").c_str(), (dir + "OLD.DLL").c_str(), FALSE));
    ASSERT_TRUE(CopyFileA(Fixture("ver_1_2_0_5.exe").c_str(), (dir + "SAME.DLL").c_str(), FALSE));
    SetFileAttributesA((dir + "GAME.DLL").c_str(), FILE_ATTRIBUTE_READONLY);

    CDARVDownLoadProgress* page = Open();
    EXPECT_EQ(m_frame->CurrentPage(), 3);
    EXPECT_FALSE(::IsWindowEnabled(m_frame->GetDlgItem(IDC_BACK)));
    EXPECT_FALSE(::IsWindowEnabled(m_frame->GetDlgItem(IDC_NEXT)));
    EXPECT_EQ(page->RowStatus(0).str(), "Pending");
    page->StepStartButton();

    EXPECT_EQ(page->RowStatus(0).str(), "Retrieved");
    ASSERT_EQ(gNotesShown.size(), 1u);
    EXPECT_NE(gNotesShown[0].find("Notes for GAME Game"), std::string::npos);
    EXPECT_EQ(page->m_state, 2);
    EXPECT_EQ(PageText(page, IDC_DOWNLOAD_START), "&Continue");
    EXPECT_EQ(Ident("GAME", "PatchDate"), ShortDateText().str());
    EXPECT_EQ(Ident("GAME", "PatchVersion"), "1.0.2.0");
    EXPECT_TRUE(Exists(dir + "~Ostrik\\1020ABCD.EXE"));

    page->StepStartButton();
    EXPECT_EQ(page->RowStatus(0).str(), "Updated");
    EXPECT_EQ(PageText(page, IDC_DOWNLOAD_STATUS), "Updating is now complete.\nThank you.");
    EXPECT_EQ(FrameText(IDCANCEL), "Close");
    EXPECT_EQ(Ident("GAME", "PatchVersion"), "1.0.3.0");
    EXPECT_EQ(VersionOf(dir + "GAME.DLL"), "1.2.0.5");  // newer: replaced, read-only or not
    EXPECT_EQ(VersionOf(dir + "OLD.DLL"), "1.3.0.0");   // installed is newer: stays
    EXPECT_EQ(VersionOf(dir + "SAME.DLL"), "1.2.0.5");
    EXPECT_EQ(ReadText(dir + "DATA\\TARN.DAT"), "new tarn data");
    // The archive, its signature, the unpacked files and the list are gone.
    EXPECT_FALSE(Exists(dir + "~Ostrik\\1020ABCD.EXE"));
    EXPECT_FALSE(Exists(dir + "~Ostrik\\1020ABCD.EXE.SIG"));
    EXPECT_FALSE(Exists(dir + "~Ostrik\\TARN.DAT"));
    EXPECT_FALSE(Exists(dir + "~Ostrik\\Ostrik.inf"));
    EXPECT_TRUE(Exists(dir + "~Ostrik"));
    EXPECT_EQ(gRebootNeeded, 0);
}

TEST_F(UpdateFtpTest, CrossReferenceNotesSkipNoUpdateAndUnselected)
{
    AddProduct("XREF", "0.0.0.0", "2.1");
    AddProduct("SKIP", "1.0.0.0");
    CDARVProduct* unselected = AddProduct("UNSL", "1.0.0.0");
    unselected->selected = 0;
    AddProduct("NEXT", "1.0.0.0");
    AddProduct("NONE", "9.9.9.9");
    gNotesAnswer["SKIP Game"] = 2;

    CDARVDownLoadProgress* page = Open();
    page->StepStartButton();
    // Four rows: the unselected product has none.
    EXPECT_EQ(ListView_GetItemCount(page->GetDlgItem(IDC_DOWNLOAD_LIST)), 4);
    EXPECT_EQ(page->RowStatus(0).str(), "Retrieved");  // 0.0.0.0 went through VERSION.INI to 1.1.0.0
    EXPECT_EQ(page->RowStatus(1).str(), "Skiped");
    EXPECT_EQ(page->RowStatus(2).str(), "Retrieved");
    EXPECT_EQ(page->RowStatus(3).str(), "No updates");
    for (const char* p : {"XREF", "SKIP", "NEXT", "NONE"})
        EXPECT_EQ(Ident(p, "PatchDate"), ShortDateText().str()) << p;
    EXPECT_EQ(Ident("UNSL", "PatchDate"), "Unknown");
    EXPECT_FALSE(Exists(Prod("SKIP") + "~Ostrik\\1000SKIP.EXE"));

    page->StepStartButton();
    EXPECT_EQ(Ident("XREF", "PatchVersion"), "1.1.0.1");
    EXPECT_EQ(ReadText(Prod("XREF") + "XREF.TXT"), "cross referenced");
    EXPECT_EQ(Ident("SKIP", "PatchVersion"), "1.0.0.0");
    EXPECT_FALSE(Exists(Prod("SKIP") + "SKIP.TXT"));
    EXPECT_EQ(Ident("NEXT", "PatchVersion"), "1.0.0.1");
    EXPECT_EQ(page->RowStatus(1).str(), "Skiped");
}

TEST_F(UpdateFtpTest, WithoutACrossReferenceFileAnUnpatchedProductLooksForLevelZero)
{
    // A stale copy in the temporary folder must not answer for the server.
    WriteText(TempFolder().str() + "VERSION.INI", "[VerRef]\r\n3.0=1.0.2.0\r\n");
    AddProduct("NOXR", "0.0.0.0", "3.0");
    CDARVDownLoadProgress* page = Open();
    page->StepStartButton();
    EXPECT_EQ(page->RowStatus(0).str(), "Retrieved");
    EXPECT_TRUE(Exists(Prod("NOXR") + "~Ostrik\\0NOXR.EXE"));
    page->StepStartButton();
    EXPECT_EQ(Ident("NOXR", "PatchVersion"), "1.0.0.1");
    EXPECT_EQ(ReadText(Prod("NOXR") + "NOXR.TXT"), "level zero");
}

TEST_F(UpdateFtpTest, StopDuringADownloadGivesCanceledAndEndsTheRun)
{
    AddProduct("BIGG", "1.0.0.0");
    AddProduct("NEXT", "1.0.0.0");
    CDARVDownLoadProgress* page = Open();
    s_page = page;
    s_stops = 0;
    // Presses Stop once the transfer shows its progress.
    SetTimer(page->m_hWnd, 77, 50, &press_stop_when_downloading);
    page->StepStartButton();
    KillTimer(page->m_hWnd, 77);
    ASSERT_EQ(s_stops, 1);
    EXPECT_EQ(page->RowStatus(0).str(), "Canceled");
    EXPECT_EQ(page->RowStatus(1).str(), "Pending");
    EXPECT_EQ(PageText(page, IDC_DOWNLOAD_STATUS), "Update has been canceled.");
    EXPECT_FALSE(::IsWindowVisible(page->GetDlgItem(IDC_DOWNLOAD_START)));
    EXPECT_EQ(FrameText(IDCANCEL), "&Close");
    EXPECT_TRUE(::IsWindowEnabled(m_frame->GetDlgItem(IDCANCEL)));
    EXPECT_EQ(Ident("BIGG", "PatchDate"), "Unknown");
    EXPECT_EQ(Ident("NEXT", "PatchDate"), "Unknown");
    EXPECT_FALSE(Exists(Prod("BIGG") + "~Ostrik\\1000BIGG.EXE"));
}

TEST_F(UpdateFtpTest, TamperedUnsignedAndHostileArchivesAreRefusedAndNothingChanges)
{
    AddProduct("TAMP", "1.0.0.0");
    AddProduct("NSIG", "1.0.0.0");
    AddProduct("HOST", "1.0.0.0");
    AddProduct("ESCP", "1.0.0.0");
    WriteText(Prod("ESCP") + "KEEP.TXT", "kept");
    CDARVDownLoadProgress* page = Open();
    page->StepStartButton();
    EXPECT_EQ(page->RowStatus(0).str(), "Refused");
    EXPECT_EQ(page->RowStatus(1).str(), "Refused");
    EXPECT_EQ(page->RowStatus(2).str(), "No updates");  // "1000&x.EXE" is not taken
    EXPECT_EQ(page->RowStatus(3).str(), "Retrieved");   // signed, but its list is hostile
    EXPECT_FALSE(Exists(Prod("TAMP") + "~Ostrik\\1000TAMP.EXE"));
    EXPECT_FALSE(Exists(Prod("NSIG") + "~Ostrik\\1000NSIG.EXE"));

    page->StepStartButton();
    EXPECT_EQ(page->RowStatus(3).str(), "Not updated");
    EXPECT_EQ(PageText(page, IDC_DOWNLOAD_STATUS),
              "Some updates could not be installed completely.\nSee the products marked \"Not updated\".");
    for (const char* p : {"TAMP", "NSIG", "HOST", "ESCP"})
        EXPECT_EQ(Ident(p, "PatchVersion"), "1.0.0.0") << p;
    EXPECT_FALSE(Exists(Prod("TAMP") + "TAMP.TXT"));
    EXPECT_FALSE(Exists(Prod("HOST") + "HOST.TXT"));
    // Only the plain entry of the hostile list is copied.
    EXPECT_EQ(ReadText(Prod("ESCP") + "OK.TXT"), "plain");
    EXPECT_FALSE(Exists(Here("prod\\OUTSIDE\\ESC.TXT")));
    EXPECT_FALSE(Exists(Here("prod\\ESC2.TXT")));
    EXPECT_FALSE(Exists(Here("ESC2.TXT")));
    EXPECT_EQ(ReadText(Prod("ESCP") + "KEEP.TXT"), "kept");

    // A tampered archive put straight into a download folder does not run.
    std::string folder = Prod("DIRECT") + "~Ostrik\\";
    DeleteTree(Here("prod\\DIRECT"));
    MakeDirs(folder);
    WriteText(Prod("DIRECT") + "KORVEL.INF", "[Ident]\r\nPatchVersion=1.0.0.0\r\n");
    ASSERT_TRUE(CopyFileA(Fixture("TAMPERED.EXE").c_str(), (folder + "1000TAMP.EXE").c_str(), FALSE));
    ASSERT_TRUE(CopyFileA(Fixture("TAMPERED.EXE.SIG").c_str(), (folder + "1000TAMP.EXE.SIG").c_str(), FALSE));
    CDARVProduct record;
    record.downloadPath = (folder + "1000TAMP.EXE").c_str();
    gBoxes.clear();
    CDARVPatchInfo info(2);
    EXPECT_EQ(info.ApplyPatch(&record), 0);
    EXPECT_FALSE(Exists(folder + "TAMP.TXT"));
    EXPECT_FALSE(Exists(folder + "Ostrik.inf"));
    ASSERT_EQ(gBoxes.size(), 1u);
    EXPECT_NE(gBoxes[0].find("not signed"), std::string::npos);
    EXPECT_EQ(ReadProfileString("Ident", "PatchVersion", "", 20, (Prod("DIRECT") + "KORVEL.INF").c_str()).str(),
              "1.0.0.0");
}

// The server's cross-reference and the recorded level go into the search
// pattern: a wildcard in either is refused, and the run goes on.
TEST_F(UpdateFtpTest, ACrossReferenceOrALevelThatIsNoPatchLevelIsRefused)
{
    AddProduct("BADX", "0.0.0.0", "1.0");  // VERSION.INI gives "*"
    AddProduct("WILD", "1.*");
    AddProduct("NEXT", "1.0.0.0");
    CDARVDownLoadProgress* page = Open();
    page->StepStartButton();
    EXPECT_EQ(page->RowStatus(0).str(), "Refused");
    EXPECT_EQ(page->RowStatus(1).str(), "Refused");
    EXPECT_EQ(page->RowStatus(2).str(), "Retrieved");
    EXPECT_FALSE(Exists(Prod("BADX") + "~Ostrik\\1000BADX.EXE"));
    EXPECT_FALSE(Exists(Prod("WILD") + "~Ostrik\\1000WILD.EXE"));
    for (const char* p : {"BADX", "WILD", "NEXT"})
        EXPECT_EQ(Ident(p, "PatchDate"), ShortDateText().str()) << p;
    page->StepStartButton();
    EXPECT_EQ(Ident("BADX", "PatchVersion"), "0.0.0.0");
    EXPECT_EQ(Ident("WILD", "PatchVersion"), "1.*");
    EXPECT_FALSE(Exists(Prod("BADX") + "BADX.TXT"));
    EXPECT_FALSE(Exists(Prod("WILD") + "WILD.TXT"));
    EXPECT_EQ(Ident("NEXT", "PatchVersion"), "1.0.0.1");
    EXPECT_EQ(PageText(page, IDC_DOWNLOAD_STATUS), "Updating is now complete.\nThank you.");

    for (const char* ok : {"0", "1.0.2.0", "10"})
        EXPECT_TRUE(IsPatchVersionText(ok)) << ok;
    for (const char* bad : {"", ".", "*", "1.?", "1/0", "..\\1", "1 0"})
        EXPECT_FALSE(IsPatchVersionText(bad)) << bad;
    EXPECT_TRUE(IsPatchLevel("1020"));
    EXPECT_FALSE(IsPatchLevel("1.0"));
}

// A product listed by its folder and by its key is two records of one
// folder: its archive is fetched and applied once, and both rows say so.
TEST_F(UpdateFtpTest, AProductFoundTwiceIsUpdatedOnce)
{
    CDARVProduct* first = AddProduct("GAME", "1.0.2.0");
    gProductList.AddProduct("GAME Game by key", "GAME", first->folder, "Unknown", "1.0.2.0", "1.0");
    CDARVDownLoadProgress* page = Open();
    page->StepStartButton();
    EXPECT_EQ(page->RowStatus(0).str(), "Retrieved");
    EXPECT_EQ(page->RowStatus(1).str(), "Retrieved");
    EXPECT_EQ(gNotesShown.size(), 1u);
    gBoxes.clear();
    page->StepStartButton();
    EXPECT_EQ(page->RowStatus(0).str(), "Updated");
    EXPECT_EQ(page->RowStatus(1).str(), "Updated");
    EXPECT_TRUE(gBoxes.empty()) << gBoxes[0];
    EXPECT_EQ(Ident("GAME", "PatchVersion"), "1.0.3.0");
    EXPECT_EQ(ReadText(Prod("GAME") + "DATA\\TARN.DAT"), "new tarn data");
    EXPECT_EQ(PageText(page, IDC_DOWNLOAD_STATUS), "Updating is now complete.\nThank you.");
}

// No log-in: the page says why the run ended, and nothing is examined.
TEST_F(UpdateFtpTest, WithoutAConnectionThePageSaysSo)
{
    AddProduct("GAME", "1.0.2.0");
    CString password = gUpdateSettings.password;
    gUpdateSettings.password = "wrong";
    CDARVDownLoadProgress* page = Open();
    page->StepStartButton();
    gUpdateSettings.password = password;
    ASSERT_FALSE(gBoxes.empty());
    EXPECT_NE(gBoxes[0].find("Your connection to the Internet is invalid."), std::string::npos);
    EXPECT_EQ(PageText(page, IDC_DOWNLOAD_STATUS), "Incomplete Internet connection.");
    EXPECT_EQ(page->RowStatus(0).str(), "Pending");
    EXPECT_EQ(Ident("GAME", "PatchDate"), "Unknown");
    EXPECT_FALSE(::IsWindowVisible(page->GetDlgItem(IDC_DOWNLOAD_START)));
    EXPECT_EQ(FrameText(IDCANCEL), "&Close");
    EXPECT_TRUE(::IsWindowEnabled(m_frame->GetDlgItem(IDCANCEL)));
}

std::vector<std::string> PendingRenames()
{
    std::vector<std::string> out;
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "System\\CurrentControlSet\\Control\\Session Manager", 0,
                      KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return out;
    std::vector<char> buf(65536);
    DWORD size = static_cast<DWORD>(buf.size()), type = 0;
    if (RegQueryValueExA(key, "PendingFileRenameOperations", nullptr, &type,
                         reinterpret_cast<BYTE*>(buf.data()), &size) == ERROR_SUCCESS) {
        for (DWORD i = 0; i < size;) {
            std::string s(&buf[i]);
            out.push_back(s);
            i += static_cast<DWORD>(s.size()) + 1;
        }
        RegDeleteValueA(key, "PendingFileRenameOperations");
    }
    RegCloseKey(key);
    return out;
}

TEST_F(UpdateFtpTest, InUseFilesAreStagedUnderUniqueNamesForTheNextStart)
{
    AddProduct("INUS", "1.0.0.0");
    std::string dir = Prod("INUS");
    WriteText(dir + "GAME.EXE", "old exe");
    WriteText(dir + "GAME.DLL", "old dll");
    PendingRenames();
    std::string ready = Here("hold.ready"), quit = Here("hold.quit");
    DeleteFileA(ready.c_str());
    DeleteFileA(quit.c_str());
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    std::string cmd = "\"" + Fixture("hold_file.exe") + "\" \"" + ready + "\" \"" + quit + "\" \"" + dir +
                      "GAME.EXE\" \"" + dir + "GAME.DLL\"";
    ASSERT_TRUE(CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    for (int t = 0; t < 200 && !Exists(ready); ++t)
        Sleep(50);
    ASSERT_TRUE(Exists(ready));

    CDARVDownLoadProgress* page = Open();
    page->StepStartButton();
    EXPECT_EQ(page->RowStatus(0).str(), "Retrieved");
    page->StepStartButton();
    WriteText(quit, "");
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, 10000), WAIT_OBJECT_0);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);

    EXPECT_EQ(gRebootNeeded, 1);
    EXPECT_EQ(ReadText(dir + "GAME.EXE"), "old exe");
    EXPECT_EQ(ReadText(dir + "GAME.DLL"), "old dll");
    EXPECT_EQ(ReadText(dir + "GAME.UPD"), "new exe");
    EXPECT_EQ(ReadText(dir + "GAME_1.UPD"), "new dll");
    std::vector<std::string> renames = PendingRenames();
    auto names = [&](const std::string& s) {
        for (const std::string& r : renames)
            if (r.find(s) != std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(names("GAME.UPD"));
    EXPECT_TRUE(names("GAME_1.UPD"));
    EXPECT_EQ(Ident("INUS", "PatchVersion"), "1.0.0.1");
}

TEST_F(UpdateFtpTest, DownloadFailuresAreReportedAsFailures)
{
    CDARVDownLoadProgress* page = Open();
    CDARVInternetHook hook(page);
    ASSERT_EQ(hook.OpenInternet(), 1);
    std::string local = Here("missing.bin");
    DeleteFileA(local.c_str());
    EXPECT_EQ(hook.DownloadFile("/GAME/NOSUCH.EXE", local.c_str()), 0);
    EXPECT_FALSE(Exists(local));
    EXPECT_EQ(hook.DownloadFile("/GAME/1020ABCD.TXT", Here("no\\such\\folder\\x.txt").c_str()), 0);
    EXPECT_EQ(hook.DownloadFile("/GAME/1020ABCD.TXT", local.c_str()), 1);
    EXPECT_NE(ReadText(local).find("Notes for GAME Game"), std::string::npos);

    // After FindUpdate the connection is closed; the next call logs in again.
    CDARVProduct record;
    record.dirName = "GAME";
    record.patchVersion = "1020";
    EXPECT_EQ(hook.FindUpdate(&record, "EXE"), 1);
    EXPECT_EQ(record.dirName.str(), "/GAME/1020ABCD.EXE");
    EXPECT_GT(record.updateSize, 1000);
    record.dirName = "GAME";
    EXPECT_EQ(hook.FindUpdate(&record, "EXE"), 1);

    CString password = gUpdateSettings.password;
    gUpdateSettings.password = "wrong";
    gBoxes.clear();
    EXPECT_EQ(hook.DownloadFile("/GAME/1020ABCD.TXT", local.c_str()), 0);
    gUpdateSettings.password = password;
    ASSERT_FALSE(gBoxes.empty());
    EXPECT_NE(gBoxes[0].find("Your connection to the Internet is invalid."), std::string::npos);
}

TEST_F(UpdateFtpTest, SelfUpdateComesFirstAndOnlyAVerifiedHelperIsKept)
{
    if (!getenv("OSTRIK_SELF_UPDATE") || strcmp(getenv("OSTRIK_SELF_UPDATE"), "signed") != 0)
        GTEST_SKIP() << "the self-update archive is on the server in the second run only";
    AddProduct("GAME", "1.0.2.0");
    std::string windowsInf = WindowsFile("KORVEL.INF");
    bool hadInf = Exists(windowsInf);
    std::string savedInf = hadInf ? ReadText(windowsInf) : std::string();

    CDARVDownLoadProgress* page = Open();
    page->StepStartButton();
    EXPECT_EQ(page->RowStatus(0).str(), "Pending");  // no product examined
    ASSERT_FALSE(gBoxes.empty());
    EXPECT_NE(gBoxes[0].find("We have determined that you will need to update this utiltiy"), std::string::npos);
    EXPECT_EQ(gSelfUpdateDone, 1);
    EXPECT_STREQ(gSelfUpdateHelper, PrivateWorkFolder() + SELF_UPDATE_HELPER);
    EXPECT_EQ(ReadText(gSelfUpdateHelper.c_str()), "helper program");
    EXPECT_EQ(FrameText(IDCANCEL), "&Continue");
    EXPECT_EQ(PageText(page, IDC_DOWNLOAD_STATUS), "Click on the Continue button to complete updating process.");
    EXPECT_EQ(Ident("GAME", "PatchDate"), "Unknown");
    EXPECT_FALSE(Exists(TempFolder().str() + SELF_UPDATE_HELPER));
    if (hadInf)
        WriteText(windowsInf, savedInf);
    else
        DeleteFileA(windowsInf.c_str());
}

TEST_F(UpdateFtpTest, SelfUpdateWithoutItsHelperEndsTheRunAndSaysSo)
{
    if (!getenv("OSTRIK_SELF_UPDATE") || strcmp(getenv("OSTRIK_SELF_UPDATE"), "nohelper") != 0)
        GTEST_SKIP() << "the self-update archive without a helper is on the server in its own run only";
    AddProduct("GAME", "1.0.2.0");
    std::string windowsInf = WindowsFile("KORVEL.INF");
    bool hadInf = Exists(windowsInf);
    std::string savedInf = hadInf ? ReadText(windowsInf) : std::string();
    CDARVDownLoadProgress* page = Open();
    page->StepStartButton();
    EXPECT_EQ(gSelfUpdateDone, 0);
    EXPECT_TRUE(gSelfUpdateHelper.IsEmpty());
    EXPECT_EQ(page->RowStatus(0).str(), "Pending");
    EXPECT_EQ(PageText(page, IDC_DOWNLOAD_STATUS), "The update of Auto Update could not be completed.");
    EXPECT_FALSE(::IsWindowVisible(page->GetDlgItem(IDC_DOWNLOAD_START)));
    EXPECT_EQ(FrameText(IDCANCEL), "&Close");
    if (hadInf)
        WriteText(windowsInf, savedInf);
    else
        DeleteFileA(windowsInf.c_str());
}

TEST_F(UpdateFtpTest, SelfUpdateFromATamperedArchiveIsRefusedAndEndsTheRun)
{
    if (!getenv("OSTRIK_SELF_UPDATE") || strcmp(getenv("OSTRIK_SELF_UPDATE"), "tampered") != 0)
        GTEST_SKIP() << "the tampered self-update archive is on the server in the third run only";
    AddProduct("GAME", "1.0.2.0");
    DeleteTree(PrivateWorkFolder().Left(PrivateWorkFolder().GetLength() - 1).str());
    CDARVDownLoadProgress* page = Open();
    page->StepStartButton();
    EXPECT_EQ(gSelfUpdateDone, 0);
    EXPECT_TRUE(gSelfUpdateHelper.IsEmpty());
    EXPECT_FALSE(Exists((PrivateWorkFolder() + SELF_UPDATE_HELPER).str()));
    EXPECT_FALSE(Exists((PrivateWorkFolder() + "1000SELF.EXE").str()));
    EXPECT_EQ(page->RowStatus(0).str(), "Pending");
    EXPECT_EQ(PageText(page, IDC_DOWNLOAD_STATUS), "The update of Auto Update could not be verified.");
    EXPECT_EQ(FrameText(IDCANCEL), "&Close");
}

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    OpenUpdateLog();
    LoadUpdateSettings(ProgramFolder() + "OSTRIK.INI");
    CDARVDownLoadProgress::s_statusPauseMs = 0;
    int r = RUN_ALL_TESTS();
    CloseUpdateLog();
    return r;
}
