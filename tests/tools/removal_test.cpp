// Product removal on a fixture product inside the test's working folder:
// the install script's shortcuts, the folder tree, shared libraries,
// read-only files, refusals and the uninstaller's command line.
#include <gtest/gtest.h>
#include "platform/dialogs/dialogs.h"
#include "tool_fixture.h"
#include "tools/panel/panel_dlg.h"
#include "tools/panel/product_removal.h"
#include "tools/panel/remove_file_dlg.h"
#include <shlobj.h>
#include <algorithm>
#include <map>

using namespace toolfix;

namespace {

const char* const SHARED_KEY = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";
const char* const SESSION_KEY = "System\\CurrentControlSet\\Control\\Session Manager";

std::string ProgramsFolder()
{
    char buf[MAX_PATH] = "";
    SHGetSpecialFolderPathA(nullptr, buf, CSIDL_PROGRAMS, TRUE);
    return buf;
}

std::vector<std::string> PendingRenames()
{
    std::vector<std::string> items;
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, SESSION_KEY, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return items;
    DWORD type = 0, size = 0;
    if (RegQueryValueExA(key, "PendingFileRenameOperations", nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
        size > 0) {
        std::vector<char> buf(size + 2, '\0');
        RegQueryValueExA(key, "PendingFileRenameOperations", nullptr, &type,
                         reinterpret_cast<BYTE*>(buf.data()), &size);
        // Pairs of source and destination, the destination empty for a deletion.
        for (size_t i = 0; i < size;) {
            std::string s(&buf[i]);
            items.push_back(s);
            i += s.size() + 1;
        }
        while (!items.empty() && items.back().empty())
            items.pop_back();
    }
    RegCloseKey(key);
    return items;
}

bool PendingDeletionOf(const std::string& path)
{
    for (const std::string& s : PendingRenames())
        if (s.size() >= path.size() && _stricmp(s.c_str() + s.size() - path.size(), path.c_str()) == 0)
            return true;
    return false;
}

// Takes this test's entries out of the list again.
void DropOurPendingRenames()
{
    std::vector<std::string> items = PendingRenames(), kept;
    std::string cwd = Cwd();
    for (size_t i = 0; i + 1 < items.size() + 1; i += 2) {
        std::string src = items[i], dst = i + 1 < items.size() ? items[i + 1] : "";
        bool ours = false;
        for (size_t k = 0; k + cwd.size() <= src.size(); ++k)
            if (_strnicmp(src.c_str() + k, cwd.c_str(), cwd.size()) == 0)
                ours = true;
        if (!ours) {
            kept.push_back(src);
            kept.push_back(dst);
        }
    }
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, SESSION_KEY, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return;
    if (kept.empty()) {
        RegDeleteValueA(key, "PendingFileRenameOperations");
    } else {
        std::string multi;
        for (const std::string& s : kept)
            multi += s + '\0';
        multi += '\0';
        RegSetValueExA(key, "PendingFileRenameOperations", 0, REG_MULTI_SZ,
                       reinterpret_cast<const BYTE*>(multi.data()), static_cast<DWORD>(multi.size()));
    }
    RegCloseKey(key);
}

void DeleteValue(const char* keyPath, const std::string& name)
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return;
    RegDeleteValueA(key, name.c_str());
    RegCloseKey(key);
}

void DeleteProgramsEntry(const std::string& path)
{
    std::string programs = ProgramsFolder();
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((path + "\\*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do
            DeleteFileA((path + "\\" + fd.cFileName).c_str());
        while (FindNextFileA(h, &fd));
        FindClose(h);
    }
    RemoveDirectoryA(path.c_str());
    DeleteFileA(path.c_str());
}

class RemovalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A link "prod\\linked" made by the host before the test stays.
        DeleteTree(Here("prod"));
        DeleteTree(Here("plain"));
        programs_ = ProgramsFolder();
        DlgSetMessageBoxHook([this](const char* text, const char*, UINT type) {
            messages_.push_back(text);
            return (type & MB_YESNO) ? confirm_ : IDOK;
        });
        CDialog::SetModalHook([this](CDialog& dlg, INT_PTR* result) {
            auto* q = dynamic_cast<CRemoveFileDlg*>(&dlg);
            if (!q)
                return false;
            asked_.push_back(q->GetFilePath().c_str());
            auto it = answers_.find(q->GetFilePath().c_str());
            *result = it == answers_.end() ? IDNO : it->second;
            return true;
        });
    }
    void TearDown() override
    {
        DlgSetMessageBoxHook(nullptr);
        CDialog::SetModalHook(nullptr);
        gWindowsNtOverride = -1;
        DropOurPendingRenames();
        for (const std::string& v : sharedValues_)
            DeleteValue(SHARED_KEY, v);
        DeleteProgramsEntry(programs_ + "\\Fixture Group");
        DeleteProgramsEntry(programs_ + "\\Fixture Extras");
        DeleteFileA((programs_ + "\\outside.lnk").c_str());
    }
    bool Said(const std::string& part) const
    {
        for (const std::string& m : messages_)
            if (m.find(part) != std::string::npos)
                return true;
        return false;
    }
    void Shared(const std::string& path, DWORD count)
    {
        SetDword(SHARED_KEY, path.c_str(), count);
        sharedValues_.push_back(path);
    }

    std::string programs_;
    int confirm_ = IDYES;
    std::vector<std::string> messages_, asked_, sharedValues_;
    std::map<std::string, INT_PTR> answers_;
};

const char* const kScript =
    "[Ident]\n"
    "ShortTitle=FIXTURE\n"
    "[Setup]\n"
    "InstallShield=0\n"
    "[Install]\n"
    "ADDPROGMANGROUP GROUPKEY\n"
    "ADDPROGMANITEM /D *KORVELDIR\\game.exe,ITEM1\n"
    "addprogmanitem *KORVELDIR\\readme.txt,ITEM2\n"
    "ADDPROGMANITEM /D /R *KORVELDIR\\both.exe,ITEM3\n"
    "ADDPROGMANITEM C:\\OTHER\\other.exe, ITEM4\n"
    "ADDPROGMANITEM /R C:\\OTHER\\r.exe,ITEM5\n"
    "\tFLAG1 ADDPROGMANITEM /d *korveldir\\flagged.exe,ITEM6\n"
    "ADDPROGMANITEM /D *KORVELDIR\\gone.exe,ITEM8\n"
    "ADDPROGMANITEM /D *KORVELDIR\\nocomma.exe\n"
    "DOWIN95REGISTRY\n"
    "FLAGS ADDPROGMANGROUP GROUP2KEY\n"
    "ADDPROGMANITEM /D *KORVELDIR\\extra.exe,ITEM7\n"
    "ADDPROGMANITEM /D *KORVELDIR\\bad.exe,BADKEY\n";

const char* const kLanguage =
    "[Ident]\nTitle=Fixture Game\nDirName=PROD\n"
    "[Strings]\n"
    "GROUPKEY=Fixture Group\nGROUP2KEY=Fixture Extras\n"
    "ITEM1=Play Fixture\nITEM2=Fixture Readme\nITEM3=Both Options\nITEM4=Other Program\n"
    "ITEM5=Kept By R\nITEM6=Flagged\nITEM7=Extra\nBADKEY=..\\outside\n";

TEST_F(RemovalTest, ScriptRemovalTakesShortcutsTreeAndCountsSharedLibraries)
{
    std::string prod = Here("prod");
    MakeDirs(prod + "\\data\\maps");
    MakeDirs(prod + "\\empty1\\empty2");
    MakeDirs(prod + "\\system");
    MakeDirs(prod + "\\docs");
    WriteText(prod + "\\KORVEL.INF", kScript);
    WriteText(prod + "\\LANGUAGE.INF", kLanguage);
    WriteText(prod + "\\game.exe", "MZ");
    WriteText(prod + "\\data\\maps\\a.map", "map");
    for (const char* dll : {"shared3.dll", "lone.dll", "keep.dll"})
        WriteText(prod + "\\system\\" + dll, "dll");
    Shared(prod + "\\system\\shared3.dll", 3);
    Shared(prod + "\\system\\lone.dll", 1);
    answers_[prod + "\\system\\lone.dll"] = IDYES;
    WriteText(prod + "\\docs\\ro.txt", "read only");
    SetFileAttributesA((prod + "\\docs\\ro.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    // A link out of the tree, made on the host by the test's set-up step.
    DWORD linkAttributes = GetFileAttributesA((prod + "\\linked").c_str());
    bool haveLink = linkAttributes != INVALID_FILE_ATTRIBUTES && (linkAttributes & FILE_ATTRIBUTE_REPARSE_POINT);

    std::string group = programs_ + "\\Fixture Group", extras = programs_ + "\\Fixture Extras";
    MakeDirs(group);
    MakeDirs(extras);
    for (const char* s : {"Play Fixture", "Fixture Readme", "Both Options", "Other Program", "Kept By R",
                          "Flagged"})
        WriteText(group + "\\" + s + ".lnk", "lnk");
    WriteText(extras + "\\Extra.lnk", "lnk");
    WriteText(programs_ + "\\outside.lnk", "lnk");

    gWindowsNtOverride = 1;
    CUtilPanelDlg panel;
    panel.UninstallProduct(prod.c_str(), "Fixture Game");

    ASSERT_FALSE(messages_.empty());
    EXPECT_NE(messages_.front().find("Remove Fixture Game"), std::string::npos);
    EXPECT_TRUE(Said("Unable to find the following title ITEM8"));

    struct { const char* path; bool stays; } shortcuts[] = {
        {"Play Fixture", false}, {"Fixture Readme", true}, {"Both Options", true},
        {"Other Program", false}, {"Kept By R", true}, {"Flagged", false},
    };
    for (const auto& s : shortcuts)
        EXPECT_EQ(Exists(group + "\\" + s.path + ".lnk"), s.stays) << s.path;
    EXPECT_FALSE(Exists(extras)) << "an emptied group folder goes";
    EXPECT_TRUE(Exists(programs_ + "\\outside.lnk")) << "a title with \"..\" is refused";

    EXPECT_FALSE(Exists(prod + "\\game.exe"));
    EXPECT_FALSE(Exists(prod + "\\data"));
    EXPECT_FALSE(Exists(prod + "\\empty1"));
    EXPECT_TRUE(Exists(prod + "\\system\\shared3.dll"));
    DWORD count = 0;
    EXPECT_TRUE(GetDword(SHARED_KEY, (prod + "\\system\\shared3.dll").c_str(), &count));
    EXPECT_EQ(count, 2u);
    EXPECT_FALSE(Exists(prod + "\\system\\lone.dll"));
    EXPECT_FALSE(GetDword(SHARED_KEY, (prod + "\\system\\lone.dll").c_str(), &count));
    EXPECT_TRUE(Exists(prod + "\\system\\keep.dll")) << "answered No";
    std::vector<std::string> asked = asked_;
    std::sort(asked.begin(), asked.end());
    EXPECT_EQ(asked, (std::vector<std::string>{prod + "\\system\\keep.dll", prod + "\\system\\lone.dll"}));
    EXPECT_TRUE(Exists(prod + "\\docs\\ro.txt"));
    EXPECT_TRUE(PendingDeletionOf(prod + "\\docs\\ro.txt"));
    if (haveLink) {
        EXPECT_TRUE(Exists(Here("outside\\sentinel.txt"))) << "the link was followed";
    }

    EXPECT_TRUE(Said("Fixture Game has been only partly removed"));
    EXPECT_FALSE(Said("Fixture Game has been removed from your system."));
}

TEST_F(RemovalTest, OutcomeMessageSaysWhatHappened)
{
    gWindowsNtOverride = 1;
    struct Case {
        bool readOnlyFile;
        const char* expected;
    } cases[] = {
        {false, "Plain has been removed from your system."},
        {true, "Plain has been removed from your system. Some of its files will be deleted when Windows restarts."},
    };
    for (const Case& c : cases) {
        std::string plain = Here("plain");
        MakeDirs(plain + "\\a\\b\\c");
        MakeDirs(plain + "\\d");
        WriteText(plain + "\\KORVEL.INF", "[Ident]\nTitle=Plain\n");
        WriteText(plain + "\\a\\b\\file.txt", "x");
        if (c.readOnlyFile) {
            WriteText(plain + "\\d\\ro.txt", "x");
            SetFileAttributesA((plain + "\\d\\ro.txt").c_str(), FILE_ATTRIBUTE_READONLY);
        }
        messages_.clear();
        CUtilPanelDlg panel;
        panel.UninstallProduct(plain.c_str(), "Plain");
        ASSERT_EQ(messages_.size(), 2u);
        EXPECT_EQ(messages_[1], c.expected);
        EXPECT_EQ(Exists(plain), c.readOnlyFile);
        DeleteTree(plain);
        DropOurPendingRenames();
    }
}

TEST_F(RemovalTest, AnswerNoToTheQuestionLeavesEverything)
{
    std::string plain = Here("plain");
    MakeDirs(plain);
    WriteText(plain + "\\KORVEL.INF", "[Ident]\n");
    confirm_ = IDNO;
    CUtilPanelDlg panel;
    panel.UninstallProduct(plain.c_str(), "Plain");
    EXPECT_TRUE(Exists(plain + "\\KORVEL.INF"));
    EXPECT_EQ(messages_.size(), 1u);
}

TEST_F(RemovalTest, FoldersThatAreNoProductFoldersAreRefusedUntouched)
{
    char windows[MAX_PATH], system[MAX_PATH];
    GetWindowsDirectoryA(windows, MAX_PATH);
    GetSystemDirectoryA(system, MAX_PATH);
    std::string noInf = Here("plain\\noinf");
    MakeDirs(noInf);
    WriteText(noInf + "\\canary.txt", "stay");
    std::string good = Here("plain\\good");
    MakeDirs(good);
    WriteText(good + "\\KORVEL.INF", "[Ident]\n");

    const std::string refused[] = {
        "", "C:\\", "C:", Cwd().substr(0, 3), Cwd().substr(0, 2), windows, std::string(windows) + "\\",
        system, std::string(windows) + "\\system32\\..", "C:\\windows\\..\\windows", noInf,
        Here("plain\\missing"), Here("plain\\good\\KORVEL.INF"),
    };
    for (const std::string& folder : refused) {
        EXPECT_FALSE(IsRemovableProductFolder(folder.c_str())) << folder;
        messages_.clear();
        CUtilPanelDlg panel;
        panel.UninstallProduct(folder.c_str(), "Risky");
        ASSERT_EQ(messages_.size(), 1u) << folder;
        EXPECT_NE(messages_[0].find("cannot be removed"), std::string::npos) << folder;
    }
    EXPECT_TRUE(Exists(noInf + "\\canary.txt"));
    EXPECT_TRUE(IsRemovableProductFolder(good.c_str()));
    EXPECT_TRUE(Exists(good + "\\KORVEL.INF"));
}

TEST_F(RemovalTest, UnreadableScriptRemovesNothing)
{
    std::string plain = Here("plain");
    MakeDirs(plain);
    WriteText(plain + "\\file.txt", "x");
    CUtilPanelDlg panel;
    EXPECT_EQ(panel.RemoveProductByScript((plain + "\\KORVEL.INF").c_str(), (plain + "\\LANGUAGE.INF").c_str()),
              REMOVAL_REFUSED);
    EXPECT_TRUE(Exists(plain + "\\file.txt"));
}

TEST_F(RemovalTest, WithoutDelayedMovesEveryReadOnlyFileGetsItsOwnRenameLine)
{
    std::string wininit = WindowsFile("WININIT.INI");
    bool had = Exists(wininit);
    std::string saved = ReadText(wininit);
    WriteText(wininit, "[Other]\r\nA=1\r\n[Rename]\r\nNUL=C:\\EARLIER.TMP\r\n\r\n[Last]\r\nB=2\r\n");

    gWindowsNtOverride = 0;
    std::string plain = Here("plain");
    MakeDirs(plain);
    for (const char* n : {"one.txt", "two.txt"}) {
        WriteText(plain + "\\" + n, "x");
        SetFileAttributesA((plain + "\\" + n).c_str(), FILE_ATTRIBUTE_READONLY);
        EXPECT_EQ(RemoveInstalledFile((plain + "\\" + n).c_str()), 1);
    }
    std::string text = ReadText(wininit);
    if (had)
        WriteText(wininit, saved);
    else
        DeleteFileA(wininit.c_str());
    EXPECT_EQ(text, "[Other]\r\nA=1\r\n[Rename]\r\nNUL=C:\\EARLIER.TMP\r\nNUL=" + plain + "\\one.txt\r\nNUL=" +
                        plain + "\\two.txt\r\n\r\n[Last]\r\nB=2\r\n");

    std::string fresh = Here("plain\\fresh.ini");
    ASSERT_TRUE(AddWininitDeletion(fresh.c_str(), "C:\\X.TMP"));
    EXPECT_EQ(ReadText(fresh), "[Rename]\r\nNUL=C:\\X.TMP\r\n");
}

TEST_F(RemovalTest, SharedLibraryStaysAfterNoEvenWhenReadOnly)
{
    gWindowsNtOverride = 1;
    std::string dll = Here("plain\\system\\ro.dll");
    MakeDirs(Here("plain\\system"));
    WriteText(dll, "x");
    SetFileAttributesA(dll.c_str(), FILE_ATTRIBUTE_READONLY);
    Shared(dll, 1);
    EXPECT_EQ(RemoveInstalledFile(dll.c_str()), 0);
    EXPECT_TRUE(Exists(dll));
    EXPECT_FALSE(PendingDeletionOf(dll));
    EXPECT_EQ(asked_.size(), 1u);
}

TEST_F(RemovalTest, TitlesThatLeaveTheirFolderAreRefused)
{
    struct { const char* title; bool safe; } cases[] = {
        {"Play", true}, {"Read me first", true}, {"", false}, {"..", false}, {"a\\b", false},
        {"a/b", false}, {"C:x", false}, {"..\\up", false}, {"x..y", false}, {"tab\there", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsSafePathTitle(c.title), c.safe) << c.title;
}

TEST_F(RemovalTest, InstallerProductsGoToTheQuotedUninstallerCommand)
{
    KorvelIniGuard ini;
    std::string prod = Here("plain\\prod two");
    MakeDirs(prod);
    WriteText(prod + "\\KORVEL.INF", "[Setup]\nInstallShield=1\n");
    WriteText(prod + "\\keep.txt", "x");

    CUtilPanelDlg panel;
    panel.UninstallProduct(prod.c_str(), "Installer Product");
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0], "Uninstall is unable to find the UNINSTAL.LOG for this application.");

    std::string stub = Here("plain\\un inst\\stub.exe");
    MakeDirs(Here("plain\\un inst"));
    ASSERT_TRUE(CopyFileA(TOOL_STUB_EXE, stub.c_str(), FALSE));
    ini.Write("[Redirect]\r\nUnInstall=" + stub + "\r\n");
    WriteText(prod + "\\UNINST.ISU", "log");
    messages_.clear();
    panel.UninstallProduct(prod.c_str(), "Installer Product");
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(ReadText(stub + ".ran"), "\"" + stub + "\" -f\"" + prod + "\\UNINST.ISU\"");
    EXPECT_TRUE(Exists(prod + "\\keep.txt"));
}

}  // namespace
