// The update program's pure parts: command line, path macros, versions,
// names, progress text, the wizard's page steps and the notes' print cut.
#include <gtest/gtest.h>
#include "tool_fixture.h"
#include "tools/update/command_line.h"
#include "tools/update/internet_hook.h"
#include "tools/update/patch_app.h"
#include "tools/update/patch_details_dlg.h"
#include "tools/update/patch_info.h"
#include "tools/update/update_run.h"
#include "tools/update/wizard_pages.h"

using namespace toolfix;

namespace {

struct SplitCase {
    const char* line;
    UpdateCommand form;
    const char* title;
    const char* cls;
    const char* path;
    const char* restart;
};

TEST(UpdateCommandLineTest, SplitsTheThreeForms)
{
    const SplitCase cases[] = {
        {"", UpdateCommand::Wizard, "", "", "", ""},
        {"    ", UpdateCommand::Wizard, "", "", "", ""},
        {"/i:C:\\GAMES\\TARN\\", UpdateCommand::InstalledProduct, "", "", "C:\\GAMES\\TARN\\", ""},
        {"  /i:C:\\GAMES\\TARN\\ -silent more", UpdateCommand::InstalledProduct, "", "", "C:\\GAMES\\TARN\\", ""},
        // Upper-case I is not the "/i:" form: the four-field form takes it.
        {"/I:C:\\GAMES\\", UpdateCommand::InstallUnpacked, "", "", "", "I:C:\\GAMES\\"},
        {"/Tarn Game  /TarnClass /C:\\GAMES\\TARN\\ /C:\\GAMES\\TARN\\TARN.EXE  ",
         UpdateCommand::InstallUnpacked, "Tarn Game", "TarnClass", "C:\\GAMES\\TARN\\",
         "C:\\GAMES\\TARN\\TARN.EXE"},
        // The first character is dropped whatever it is.
        {"xTitle/Class/D:\\P\\/run.exe /x", UpdateCommand::InstallUnpacked, "Title", "Class", "D:\\P\\",
         "run.exe /x"},
        // Missing slashes: the rest is the restart command.
        {"/Title/Class", UpdateCommand::InstallUnpacked, "Title", "", "", "Class"},
        {"/OnlyRestart", UpdateCommand::InstallUnpacked, "", "", "", "OnlyRestart"},
        {"//Class//restart", UpdateCommand::InstallUnpacked, "", "Class", "", "restart"},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.line);
        UpdateCommandLine r = SplitCommandLine(c.line);
        EXPECT_EQ(r.form, c.form);
        EXPECT_STREQ(r.title, c.title);
        EXPECT_STREQ(r.windowClass, c.cls);
        EXPECT_STREQ(r.installedPath, c.path);
        EXPECT_STREQ(r.restartCommand, c.restart);
    }
    EXPECT_EQ(UnpackedPatchMode(""), 2);
    EXPECT_EQ(UnpackedPatchMode("Tarn Game"), 1);
}

struct MacroCase {
    const char* destination;
    const char* product;
    const char* folder;  // null: refused
};

TEST(UpdatePathMacroTest, ExpandsEachMacroAndRefusesEscapes)
{
    const MacroCase cases[] = {
        {"*DESTDIR", "E:\\Korvel\\Game\\", "E:\\Korvel\\Game\\"},
        {"*DESTDIR\\DATA", "E:\\Korvel\\Game\\", "E:\\Korvel\\Game\\DATA\\"},
        {"*DESTDIR\\DATA\\MAPS\\", "E:\\Korvel\\Game\\", "E:\\Korvel\\Game\\DATA\\MAPS\\"},
        {"*WINDOWSDIR", "E:\\Korvel\\Game\\", "C:\\WIN\\"},
        {"*WINDOWSDIR\\FONTS", "E:\\Korvel\\Game\\", "C:\\WIN\\FONTS\\"},
        {"*SYSTEMDIR", "E:\\Korvel\\Game\\", "C:\\WIN\\SYSTEM\\"},
        {"*KORVELDIR\\COMMON", "E:\\Korvel\\Game\\", "E:\\KORVEL\\COMMON\\"},
        {"*KORVELDIR", "E:\\Games\\Tarn\\", "KORVEL\\"},
        {"*destdir\\DATA", "E:\\Korvel\\Game\\", "E:\\Korvel\\Game\\"},
        {"SOMEWHERE\\ELSE", "E:\\Korvel\\Game\\", "E:\\Korvel\\Game\\"},
        {"*DESTDIR\\..\\..\\WINDOWS", "E:\\Korvel\\Game\\", nullptr},
        {"*DESTDIR\\DATA\\..", "E:\\Korvel\\Game\\", nullptr},
        {"*WINDOWSDIR\\..\\BOOT", "E:\\Korvel\\Game\\", nullptr},
        {"*DESTDIR\\C:\\WINDOWS", "E:\\Korvel\\Game\\", nullptr},
        {"*DESTDIR\\DATA/../../x", "E:\\Korvel\\Game\\", nullptr},
        // No product folder: nothing goes to the drive's root.
        {"*DESTDIR", "", nullptr},
        {"*KORVELDIR", "", "KORVEL\\"},
    };
    for (const MacroCase& c : cases) {
        SCOPED_TRACE(c.destination);
        CString product = c.product, folder;
        bool ok = ExpandDestination(c.destination, product, "C:\\WIN", "C:\\WIN\\SYSTEM", &folder);
        EXPECT_EQ(ok, c.folder != nullptr);
        if (c.folder) {
            EXPECT_STREQ(folder, c.folder);
        }
    }
    // *KORVELDIR leaves the product folder in upper case.
    CString product = "E:\\Korvel\\Game\\", folder;
    ExpandDestination("*KORVELDIR", product, "C:\\WIN", "C:\\WIN\\SYSTEM", &folder);
    EXPECT_STREQ(product, "E:\\KORVEL\\GAME\\");
}

TEST(UpdatePathMacroTest, ListedNamesMustBePlainFileNames)
{
    for (const char* ok : {"GAME.EXE", "read me.txt", "A-B_C.DLL", "x"})
        EXPECT_TRUE(IsPlainFileName(ok)) << ok;
    for (const char* bad : {"", ".", "..", "..\\WIN.INI", "DATA\\X.DAT", "C:X", "a/b", "aux.txt", "COM1",
                            "Nul", "lpt9.dll", "con .txt"})
        EXPECT_FALSE(IsPlainFileName(bad)) << bad;
}

TEST(UpdateServerNameTest, OnlyLettersDigitsAndUnderscoresBeforeTheExtension)
{
    for (const char* ok : {"1020ABCD.EXE", "1020_x_9.exe", "0A.EXE"})
        EXPECT_TRUE(IsSafeUpdateName(ok, "EXE")) << ok;
    for (const char* bad : {"1020&x.EXE", "1020 ab.EXE", "10..\\a.EXE", ".EXE", "1020ABCD.TXT", "1020\"x.EXE",
                            "1020|x.EXE"})
        EXPECT_FALSE(IsSafeUpdateName(bad, "EXE")) << bad;
    EXPECT_TRUE(IsSafeUpdateName("1020ABCD.TXT", "TXT"));

    // A name the server lists for "1020????.EXE" must fit it.
    struct Case {
        const char* name;
        const char* level;
        bool fits;
    } cases[] = {
        {"1020ABCD.EXE", "1020", true},  {"1020abcd.exe", "1020", true},  {"0NOXR.EXE", "0", true},
        {"0001ABCD.EXE", "1020", false}, {"1020ABC.EXE", "1020", false},  {"1020ABCDE.EXE", "1020", false},
        {"10201ABC.EXE", "102", false},  {"1020ABCD.TXT", "1020", false}, {"1020&BCD.EXE", "1020", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesUpdatePattern(c.name, c.level, "EXE"), c.fits) << c.name << " " << c.level;
}

uint64_t v(int a, int b, int c, int d)
{
    return (uint64_t(a) << 48) | (uint64_t(b) << 32) | (uint64_t(c) << 16) | uint64_t(d);
}

TEST(UpdateVersionTest, ComparesTheFourPartsInOrderAsUnsigned)
{
    EXPECT_TRUE(VersionIsNewer(v(1, 2, 0, 5), v(1, 2, 0, 4)));
    EXPECT_FALSE(VersionIsNewer(v(1, 2, 0, 5), v(1, 2, 0, 5)));
    EXPECT_FALSE(VersionIsNewer(v(1, 2, 0, 5), v(1, 3, 0, 0)));
    EXPECT_TRUE(VersionIsNewer(v(1, 2, 0, 0x8000), v(1, 2, 0, 0x7FFF)));
    EXPECT_TRUE(VersionIsNewer(v(2, 0, 0, 0), v(1, 65535, 65535, 65535)));
    EXPECT_STREQ(FormatFileVersion(v(1, 2, 0, 65535)), "1.2.0.65535");
}

struct ProgressCase {
    int32_t bytes, total;
    double elapsed;
    const char* text;
    int percent;
};

TEST(UpdateProgressTest, TextAndPercentage)
{
    // Each row is a fresh timing.
    const ProgressCase cases[] = {
        // No sample yet (elapsed 0): no time line.
        {0, 1000, 0, "0 bytes copied out of 1000\n", 0},
        // 512 bytes in 1 s: 488 bytes left at 512/s, under a second.
        {512, 1000, 1, "512 bytes copied out of 1000\n", 51},
        // 1000 bytes/s with 125000 left: 2 min 5 s.
        {1000, 126000, 1, "1000 bytes copied out of 126000\nTime remaining:   2min   5sec", 0},
        {500, 0, 1, "500 bytes copied out of 0\n", -1},
        // Beyond 42 MB the percentage must not wrap.
        {50000000, 100000000, 20, "50000000 bytes copied out of 100000000\n", 50},
    };
    for (const ProgressCase& c : cases) {
        SCOPED_TRACE(c.text);
        DownloadTiming t;
        DownloadProgressText r = DownloadProgress(t, c.bytes, c.total, c.elapsed);
        EXPECT_STREQ(r.text, c.text);
        EXPECT_EQ(r.percent, c.percent);
    }
    // Samples are taken only in the first ten seconds, then every tenth call.
    DownloadTiming t;
    DownloadProgress(t, 100, 1000, 20);
    EXPECT_EQ(t.samples, 0);
    for (int i = 0; i < 9; ++i)
        DownloadProgress(t, 100, 1000, 20);
    EXPECT_EQ(t.samples, 1);
    EXPECT_EQ(t.calls, 0);
}

TEST(UpdateWizardNavTest, PageStepsAndButtons)
{
    WizardNav nav = WizardOpen(false);
    EXPECT_EQ(nav.page, 0);
    EXPECT_FALSE(nav.backEnabled);
    EXPECT_TRUE(nav.nextEnabled);
    // An empty product list starts the search at once and holds Next.
    EXPECT_TRUE(WizardNext(nav, true));
    EXPECT_EQ(nav.page, 1);
    EXPECT_TRUE(nav.backEnabled);
    EXPECT_FALSE(nav.nextEnabled);
    WizardBack(nav);
    EXPECT_EQ(nav.page, 0);
    EXPECT_FALSE(nav.backEnabled);
    EXPECT_TRUE(nav.nextEnabled);
    EXPECT_FALSE(WizardNext(nav, false));
    EXPECT_TRUE(nav.nextEnabled);
    WizardNext(nav, false);
    EXPECT_EQ(nav.page, 2);
    WizardNext(nav, false);
    EXPECT_EQ(nav.page, 3);
    EXPECT_FALSE(nav.nextEnabled);
    WizardNext(nav, false);
    EXPECT_EQ(nav.page, 3);

    WizardNav automatic = WizardOpen(true);
    EXPECT_EQ(automatic.page, 3);
    EXPECT_FALSE(automatic.backEnabled);
    EXPECT_FALSE(automatic.nextEnabled);
    WizardNav first = WizardOpen(false);
    WizardBack(first);
    EXPECT_EQ(first.page, 0);
}

TEST(UpdateNotesTest, ShownTextAndPrintedLines)
{
    EXPECT_STREQ(NotesText("ab\r\n", 4), "ab");
    EXPECT_STREQ(NotesText("x", 1), "");
    EXPECT_STREQ(NotesText("", 0), "");
    // Three lines ending with a line break: the shown text drops it, and
    // all three lines print.
    CString three = NotesText("one\r\ntwo\r\nthree\r\n", 17);
    auto pages = PrintPages(three, 10);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0], (std::vector<CString>{"one", "two", "three"}));
    // Lines ending with a line feed alone lose their last character.
    pages = PrintPages("abc\ndef\nghi", 10);
    EXPECT_EQ(pages[0], (std::vector<CString>{"ab", "de", "ghi"}));
    // Two lines a page.
    pages = PrintPages("1\r\n2\r\n3\r\n4\r\n5", 2);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[2], (std::vector<CString>{"5"}));
    // Not even one line fits: the first page only, empty.
    pages = PrintPages("1\r\n2", 0);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].empty());
}

TEST(UpdateRunHelpersTest, RemoveCharAndDirectoryPath)
{
    CString s = "1, 0, 2, 0";
    RemoveChar(s, ',');
    RemoveChar(s, ' ');
    EXPECT_STREQ(s, "1020");
    CString p = "0.0.0.0";
    RemoveChar(p, '.');
    EXPECT_STREQ(p, "0000");

    std::string deep = Here("made\\a\\b\\c\\");
    DeleteTree(Here("made"));
    EXPECT_EQ(CreateDirectoryPath(deep.c_str()), 1);
    EXPECT_TRUE(Exists(deep));
    EXPECT_EQ(CreateDirectoryPath(deep.c_str()), 1);  // existing levels are no error
    DeleteTree(Here("made"));
    EXPECT_STREQ(ShortDateText().Mid(2, 1), "/");
    EXPECT_EQ(ShortDateText().GetLength(), 8);
}

}  // namespace
