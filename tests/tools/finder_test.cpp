// Both product finders over the registry key and the [KorvelDirs] roots.
#include <gtest/gtest.h>
#include "tool_fixture.h"
#include "tools/common/darv_product.h"
#include "tools/common/korvel_files.h"
#include "tools/common/panel_finder.h"
#include "tools/common/update_finder.h"
#include <set>

using namespace toolfix;

namespace {

// An empty title or dirName means that the key is left out of LANGUAGE.INF, which is how the tests
// reach the finders' defaults. The text in korvelExtra goes into KORVEL.INF unchanged, so its
// lines must bring their own line ends.
struct Product {
    std::string folder, title, dirName, korvelExtra;
};

// Writes the pair of INF files that makes a folder a product. The extra text follows directly
// after ShortTitle and therefore belongs to the [Ident] section.
void MakeProduct(const Product& p)
{
    MakeDirs(p.folder);
    WriteText(p.folder + "\\KORVEL.INF", "[Ident]\r\nShortTitle=X\r\n" + p.korvelExtra);
    std::string lang = "[Ident]\r\n";
    if (!p.title.empty())
        lang += "Title=" + p.title + "\r\n";
    if (!p.dirName.empty())
        lang += "DirName=" + p.dirName + "\r\n";
    WriteText(p.folder + "\\LANGUAGE.INF", lang);
}

// Records the finder's callbacks so that a test can check how often and in what order they came.
// The products themselves do not land here but in the global gProductList.
class CollectingFinder : public CDARVProductFinder {
public:
    std::vector<std::string> found, messages;
    std::vector<int> counts;

protected:
    void OnProductFound(const char* title) override { found.push_back(title); }
    void OnProductCounted(int count) override { counts.push_back(count); }
    void ShowFinderMessage(const char* text) override { messages.push_back(text); }
};

// Keeps messages in a list instead of showing them. The inherited constructors let a test pass a
// product mode.
class QuietPanelFinder : public CPanelProductFinder {
public:
    using CPanelProductFinder::CPanelProductFinder;
    std::vector<std::string> messages;

protected:
    void ShowFinderMessage(const char* text) override { messages.push_back(text); }
};

// A multiset ignores the order of the entries but keeps duplicates, so a product listed twice
// would still fail a comparison.
std::multiset<std::string> Titles(const std::vector<PanelProductEntry>& entries)
{
    std::multiset<std::string> s;
    for (const auto& e : entries)
        s.insert(e.title.c_str());
    return s;
}

// The update finder stores its results in the globals gProductList and gProductFound, which
// outlive any finder object. They are therefore reset before each test, and the folder tree is
// removed both before and after, so that leftovers of an aborted run do not count as products.
class FinderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DeleteTree(Here("roots"));
        gProductList.DeleteAll();
        gProductFound = 0;
    }
    void TearDown() override
    {
        gProductList.DeleteAll();
        DeleteTree(Here("roots"));
    }
    // Creates the folders and lists them as keys of the [KorvelDirs] section, with the path on the
    // left of the equals sign. A test that leaves this call out finds products through the
    // registry or by direct lookup.
    void Roots(std::initializer_list<std::string> names)
    {
        std::string ini = "[KorvelDirs]\r\n";
        for (const auto& n : names) {
            MakeDirs(Here(n));
            ini += Here(n) + "=1\r\n";
        }
        ini_.Write(ini);
    }
    // As members, both guards are constructed before SetUp and destroyed after TearDown, so they
    // span the whole test body.
    KorvelKeyGuard key_;
    KorvelIniGuard ini_;
};

TEST_F(FinderTest, FreshMachineCreatesTheKeyAndListsFolderProductsOnly)
{
    Roots({"roots\\a"});
    MakeProduct({Here("roots\\a\\GAME"), "Folder Game", "GAME", ""});
    ASSERT_FALSE(KeyExists(KORVEL_SETUP_KEY));

    QuietPanelFinder panel;
    // The pass finds no product, yet it leaves the setup key behind, as the next check shows.
    EXPECT_EQ(panel.RegistryPass(), 0);
    EXPECT_TRUE(KeyExists(KORVEL_SETUP_KEY));
    EXPECT_EQ(panel.ScanProductFolders(), 1);
    ASSERT_EQ(panel.Entries().size(), 1u);
    EXPECT_STREQ(panel.Entries()[0].title, "Folder Game");
    EXPECT_STREQ(panel.Entries()[0].folder, Here("roots\\a\\GAME").c_str());
    EXPECT_TRUE(panel.messages.empty());

    // The panel finder has just created the key. It is removed again so that the update finder has
    // to create it by itself.
    DeleteKeyTree("SOFTWARE\\Korvel OnLine");
    CollectingFinder update;
    update.SearchProducts();
    EXPECT_TRUE(KeyExists(KORVEL_SETUP_KEY));
    ASSERT_EQ(gProductList.GetCount(), 1);
    // The update finder stores folders with a trailing backslash, while the panel finder above
    // stores the same folder without one.
    EXPECT_STREQ(gProductList.GetAt(0)->folder, (Here("roots\\a\\GAME") + "\\").c_str());
    EXPECT_EQ(gProductFound, 1);
}

TEST_F(FinderTest, ProductInRegistryAndUnderRootIsListedOnceByPanelTwiceByUpdate)
{
    Roots({"roots\\a"});
    std::string folder = Here("roots\\a\\GAME");
    MakeProduct({folder, "Tarn Game", "GAME", "PatchDate=03/04/97\r\nPatchVersion=1.2.0.0\r\n"});
    AddProductKey("TARN", "Tarn Game", folder);

    QuietPanelFinder panel;
    // The registry and the folder scan both reach this product, but the titles are equal, so the
    // panel keeps one entry.
    EXPECT_EQ(panel.FindProducts(), 1);
    ASSERT_EQ(panel.Entries().size(), 1u);
    EXPECT_STREQ(panel.Entries()[0].folder, folder.c_str());

    CollectingFinder update;
    update.SearchProducts();
    ASSERT_EQ(gProductList.GetCount(), 2);
    // Folders first, then the registry; both with a trailing backslash.
    const CDARVProduct* byFolder = gProductList.GetAt(0);
    const CDARVProduct* byKey = gProductList.GetAt(1);
    EXPECT_STREQ(byFolder->folder, (folder + "\\").c_str());
    EXPECT_STREQ(byKey->folder, (folder + "\\").c_str());
    EXPECT_STREQ(byFolder->dirName, "GAME");
    EXPECT_STREQ(byKey->dirName, "GAME");
    EXPECT_STREQ(byKey->patchDate, "03/04/97");
    EXPECT_STREQ(byKey->patchVersion, "1.2.0.0");
    // KORVEL.INF has PatchDate and PatchVersion here but no version key, so this is the default.
    EXPECT_STREQ(byKey->version, "0.0.0.0");
    EXPECT_EQ(byKey->selected, 1);
    EXPECT_EQ(update.found, (std::vector<std::string>{"Tarn Game", "Tarn Game"}));
    // The counter callback gets the running total after each find, not a single final number.
    EXPECT_EQ(update.counts, (std::vector<int>{1, 2}));
}

TEST_F(FinderTest, InfFilesDirectlyInARootAreFoundOnlyByUpdateThroughDot)
{
    Roots({"roots\\flat"});
    MakeProduct({Here("roots\\flat"), "Flat Game", "FLAT", ""});

    QuietPanelFinder panel;
    EXPECT_EQ(panel.FindProducts(), 0);

    CollectingFinder update;
    update.SearchProducts();
    ASSERT_EQ(gProductList.GetCount(), 1);
    // The scan also takes the root's own "." entry as a folder, and the dot stays in the stored
    // path: "flat" becomes "flat\.\".
    EXPECT_STREQ(gProductList.GetAt(0)->folder, (Here("roots\\flat") + "\\.\\").c_str());
}

TEST_F(FinderTest, UpdateCutsDirNameToElevenAndUpperCasesIt)
{
    Roots({"roots\\a"});
    MakeProduct({Here("roots\\a\\P1"), "Long Name", "abcdefghijklmnop", ""});
    // This folder is not under the configured root, so it is reached through its registry key
    // alone.
    std::string regFolder = Here("roots\\regonly\\verylongfoldername");
    MakeProduct({regFolder, "", "", ""});
    AddProductKey("LONG", "Registry Game", regFolder);

    CollectingFinder update;
    update.SearchProducts();
    ASSERT_EQ(gProductList.GetCount(), 2);
    // The sixteen letters "abcdefghijklmnop" are cut after the eleventh, k, and then appear in
    // capitals.
    EXPECT_STREQ(gProductList.GetAt(0)->dirName, "ABCDEFGHIJK");
    // LANGUAGE.INF has no DirName here, so the short name comes from the last part of the folder
    // path: "verylongfoldername" cut to eleven characters.
    EXPECT_STREQ(gProductList.GetAt(1)->dirName, "VERYLONGFOL");
    EXPECT_STREQ(gProductList.GetAt(1)->title, "Registry Game");
    // Defaults of a LANGUAGE.INF without keys.
    EXPECT_STREQ(gProductList.GetAt(0)->patchDate, "Unknown");
}

// The short name becomes a path on the update server: one that climbs out
// of the product's folder there is refused with a message.
TEST_F(FinderTest, UpdateRefusesADirNameThatIsNotAPlainName)
{
    Roots({"roots\\a"});
    MakeProduct({Here("roots\\a\\GOOD"), "Good Game", "GOOD", ""});
    MakeDirs(Here("roots\\a\\CLIMB"));
    // The two INF files are put in place separately because LANGUAGE.INF is copied from a fixture
    // file, which MakeProduct cannot do.
    WriteText(Here("roots\\a\\CLIMB\\KORVEL.INF"), "[Ident]\r\nShortTitle=X\r\n");
    ASSERT_TRUE(CopyFileA(HOSTILE_FIXTURES "/language_dotdot.inf", Here("roots\\a\\CLIMB\\LANGUAGE.INF").c_str(),
                          FALSE));
    CollectingFinder update;
    update.SearchProducts();
    ASSERT_EQ(gProductList.GetCount(), 1);
    EXPECT_STREQ(gProductList.GetAt(0)->title, "Good Game");
    ASSERT_EQ(update.messages.size(), 1u);
    // The message must quote the refused name, so that the user can tell which entry was left out.
    EXPECT_NE(update.messages[0].find("\"..\\PRIV\""), std::string::npos) << update.messages[0];

    // The refused product alone is no find: the search says nothing was
    // found, and the "/i:" lookups report it missing.
    DeleteTree(Here("roots\\a\\GOOD"));
    // A new finder does not start with an empty list, since list and counter are global. Without
    // this reset the good product of the first search would still be counted.
    gProductList.DeleteAll();
    gProductFound = 0;
    CollectingFinder alone;
    alone.SearchProducts();
    EXPECT_EQ(gProductList.GetCount(), 0);
    EXPECT_EQ(gProductFound, 0);
    EXPECT_EQ(alone.messages.size(), 1u);
    EXPECT_FALSE(alone.FindProductByFolder(Here("roots\\a\\CLIMB\\KORVEL.INF").c_str(),
                                           Here("roots\\a\\CLIMB\\LANGUAGE.INF").c_str()));
    // The registry lookup takes the short name from the last part of the folder path, here CLIMB,
    // and not from the DirName that was refused above. The ".." in the middle of the path does not
    // matter to that.
    AddProductKey("CLIMB", "Climbing Game", Here("roots\\a\\..\\a\\CLIMB"));
    EXPECT_TRUE(alone.FindProductByRegistryKey("SOFTWARE\\Korvel OnLine\\Setup\\CLIMB"));
    EXPECT_EQ(gProductList.GetCount(), 1);  // its folder name is a plain name
    EXPECT_EQ(gProductFound, 1);

    for (const char* ok : {"GAME", "TARN_2", "A-B"})
        EXPECT_TRUE(IsSafeDirName(ok)) << ok;
    // The refused names cover the empty string, parent folders, both kinds of slash, a drive
    // colon, a wildcard, a control character and device names. Windows reserves device names in
    // any letter case and also with an extension, hence "aux.x".
    for (const char* bad : {"", "..", "..\\X", "A/B", "C:X", "A*", "COM1", "aux.x", "A\tB"})
        EXPECT_FALSE(IsSafeDirName(bad)) << bad;
}

TEST_F(FinderTest, UpdateDefaultsForEmptyLanguageFile)
{
    Roots({"roots\\a"});
    MakeProduct({Here("roots\\a\\BARE"), "", "", ""});
    CollectingFinder update;
    update.SearchProducts();
    ASSERT_EQ(gProductList.GetCount(), 1);
    // The two finders use different default titles for the same bare product, so neither text can
    // stand in for the other.
    EXPECT_STREQ(gProductList.GetAt(0)->title, "Unknown Product");
    EXPECT_STREQ(gProductList.GetAt(0)->dirName, "UNKNOWN");

    QuietPanelFinder panel;
    panel.FindProducts();
    ASSERT_EQ(panel.Entries().size(), 1u);
    EXPECT_STREQ(panel.Entries()[0].title, "Unidentified Korvel Product");
}

TEST_F(FinderTest, RemovalModeOffersOnlyFoldersWhosePathHoldsTheDirName)
{
    Roots({"roots\\a"});
    // The path contains "gAmE" and the DirName is "game", so the comparison has to ignore case.
    // "Elsewhere" does not contain "OTHER" and drops out in removal mode. The third product has no
    // DirName to compare and stays.
    MakeProduct({Here("roots\\a\\My_gAmE_1"), "Mixed Case", "game", ""});
    MakeProduct({Here("roots\\a\\Elsewhere"), "Moved", "OTHER", ""});
    MakeProduct({Here("roots\\a\\Plain"), "No DirName", "", ""});

    struct Case {
        int mode;
        std::multiset<std::string> titles;
    } cases[] = {
        {PRODUCT_MODE_REMOVE, {"Mixed Case", "No DirName"}},
        {PRODUCT_MODE_WEB, {"Mixed Case", "Moved", "No DirName"}},
        {PRODUCT_MODE_README, {"Mixed Case", "Moved", "No DirName"}},
    };
    for (const Case& c : cases) {
        QuietPanelFinder panel(c.mode);
        panel.FindProducts();
        EXPECT_EQ(Titles(panel.Entries()), c.titles) << "mode " << c.mode;
    }
}

TEST_F(FinderTest, RegistryEnumerationYieldsEverySubKey)
{
    std::string f1 = Here("roots\\r\\ONE"), f2 = Here("roots\\r\\TWO");
    MakeProduct({f1, "", "", ""});
    MakeProduct({f2, "", "", ""});
    AddProductKey("A", "Short Key", f1);
    // A long key name beside short ones checks that the enumeration does not stop at, or skip, a
    // name because of its length.
    AddProductKey("A_much_longer_sub_key_name_of_forty_chars", "Long Key", f2);
    AddProductKey("NOFULLNAME", "", f1);
    AddProductKey("NOFOLDER", "Folder Gone", Here("roots\\missing"));

    QuietPanelFinder panel;
    // Four keys give three entries: the panel needs a "Full Name" and skips NOFULLNAME, but it
    // does not ask whether the folder exists, so NOFOLDER is listed. The update finder below
    // decides both cases the other way round.
    EXPECT_EQ(panel.RegistryPass(), 3);
    EXPECT_EQ(Titles(panel.Entries()),
              (std::multiset<std::string>{"Short Key", "Long Key", "Folder Gone"}));

    CollectingFinder update;
    update.SearchProducts();
    std::multiset<std::string> titles;
    for (int i = 0; i < gProductList.GetCount(); ++i)
        titles.insert(gProductList.GetAt(i)->title.c_str());
    // The key without "Full Name" still has a KORVEL.INF; the missing
    // folder is skipped.
    EXPECT_EQ(titles, (std::multiset<std::string>{"Short Key", "Long Key", ""}));
}

// A registry product whose folder path is longer than its title's buffer
// keeps its folder, so that the panel's actions can reach it.
TEST_F(FinderTest, PanelKeepsALongRegistryFolderWhole)
{
    std::string deep = Here("roots\\r\\a product folder whose path runs well beyond sixty characters");
    // The last path part alone has 61 characters. The check stops the test from losing its point
    // if somebody shortens the name.
    ASSERT_GT(deep.size(), 60u);
    MakeProduct({deep, "", "", ""});
    AddProductKey("DEEP", "Deep Key", deep);
    QuietPanelFinder panel;
    EXPECT_EQ(panel.RegistryPass(), 1);
    ASSERT_EQ(panel.Entries().size(), 1u);
    EXPECT_TRUE(panel.Entries()[0].hasFolder);
    EXPECT_STREQ(panel.Entries()[0].folder, deep.c_str());
}

TEST_F(FinderTest, PanelKeepsFirstOfSameTitleIgnoringCase)
{
    Roots({"roots\\a"});
    MakeProduct({Here("roots\\a\\X1"), "Same Title", "", ""});
    // The registry pass comes before the folder scan, so this spelling in capitals is the one that
    // stays and the folder product is dropped as a duplicate. That the folder here does not exist
    // makes no difference to the panel.
    AddProductKey("K", "SAME TITLE", Here("roots\\elsewhere"));
    QuietPanelFinder panel;
    EXPECT_EQ(panel.FindProducts(), 1);
    ASSERT_EQ(panel.Entries().size(), 1u);
    EXPECT_STREQ(panel.Entries()[0].title, "SAME TITLE");
}

TEST_F(FinderTest, UpdateFindsByFolderAndByRegistryKeyWithoutPageOutput)
{
    std::string folder = Here("roots\\direct\\DIRECT");
    MakeProduct({folder, "Direct", "DIRECT", ""});
    AddProductKey("DIRECT", "Direct By Key", folder);
    CollectingFinder update;
    EXPECT_TRUE(update.FindProductByFolder((folder + "\\KORVEL.INF").c_str(),
                                           (folder + "\\LANGUAGE.INF").c_str()));
    // LANGUAGE.INF exists, so the missing KORVEL.INF is what makes this lookup fail.
    EXPECT_FALSE(update.FindProductByFolder((folder + "\\NONE.INF").c_str(),
                                            (folder + "\\LANGUAGE.INF").c_str()));
    EXPECT_TRUE(update.FindProductByRegistryKey("SOFTWARE\\Korvel OnLine\\Setup\\DIRECT"));
    EXPECT_FALSE(update.FindProductByRegistryKey("SOFTWARE\\Korvel OnLine\\Setup\\NOPE"));
    // Both successful lookups add an entry although they mean the same folder, and the two failed
    // ones add nothing.
    EXPECT_EQ(gProductList.GetCount(), 2);
    // Direct lookups fill the list without calling the found and counted callbacks, unlike
    // SearchProducts.
    EXPECT_TRUE(update.found.empty());
    EXPECT_TRUE(update.counts.empty());
}

}  // namespace
