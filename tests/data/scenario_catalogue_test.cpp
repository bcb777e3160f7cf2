/*
 * Feeds small catalogue texts to parse_campaign_data() and checks the global tables it fills, the
 * message boxes it raises and the battle selection that runs on those tables. The tests share
 * state through NumOfCampaigns, campaign_battle_info, NumOfBattles, gCatalogueBattles and
 * SelectedBattle, so the fixture calls free_campaign_data() before and after each one. A test that
 * parses more than once calls it again in between. Errors are observed through gShownBoxes,
 * fatal_boxes_shown() and boxes_naming(), which need install_box_script() to have run first.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "data/campaign_catalogue.h"
#include "data/save_state_block.h"
#include "data_test_util.h"
#include "shell/config.h"
#include "shell/data_files.h"

namespace {

class Catalogue : public ::testing::Test {
protected:
    void SetUp() override
    {
        install_box_script();
        free_campaign_data();
    }
    void TearDown() override { free_campaign_data(); }

    // Does not clear the tables, so a second call in one test needs free_campaign_data() before it
    // if the counts are to start from zero.
    void parse(const std::string &text)
    {
        write_text("data.dat", text);
        parse_campaign_data("data.dat");
    }
};

// Mixes the accepted spellings: headings in differing case, keys with and without blanks around
// the equals sign, a key followed by a blank alone (IdOfBattle Gamma), and shortened keys, where D
// stands for the battle id and Dir for the directory.
const char kGood[] =
    "; catalogue\n"
    "[Campaign]\n"
    "ShortDescription=First campaign\n"
    "IdOfBattle=Alpha\n"
    "IdOfBattle = Beta\n"
    "FullDescription=line one\n"
    "FullDescription=line two\n"
    "[campaign]\n"
    "IdOfBattle Gamma\n"
    "[Battle]\n"
    "IdOfBattle=alpha\n"
    "Dir=east\n"
    "DataFile=a=b\n"
    "FullDescription=x\n"
    "FullDescription=y\n"
    "[BATTLE]\n"
    "D=Beta\n"
    "DataFile=beta.nsc\n"
    "Directory=west\n"
    "StartDate=June 1, 1862\n"
    "[battle]\n"
    "IdOfBattle=Alpha\n"
    "DataFile=second.nsc";   // the last line has no newline

// Battles 0 and 2 have the same id apart from case, yet both are stored: the parser does not merge
// or reject duplicates.
TEST_F(Catalogue, ParsesCampaignsAndBattlesWithEveryKeyForm)
{
    parse(kGood);
    EXPECT_EQ(fatal_boxes_shown(), 0);
    ASSERT_EQ(NumOfCampaigns, 2);
    ASSERT_EQ(NumOfBattles, 3);
    const CatalogueCampaign &c = campaign_battle_info[0];
    EXPECT_STREQ(c.short_desc, "First campaign");
    ASSERT_EQ(c.num_of_battles, 2);
    EXPECT_STREQ(c.battle_ids[0], "Alpha");
    EXPECT_STREQ(c.battle_ids[1], "Beta");
    ASSERT_EQ(c.num_of_desc_lines, 2);
    EXPECT_STREQ(c.desc_lines[1], "line two");
    EXPECT_STREQ(campaign_battle_info[1].battle_ids[0], "Gamma");
    EXPECT_EQ(campaign_battle_info[1].short_desc, nullptr);

    const CatalogueBattle &a = gCatalogueBattles[0];
    EXPECT_STREQ(a.id_of_battle, "alpha");
    EXPECT_STREQ(a.directory, "east");
    // With two equals signs in DataFile=a=b, the stored name is what follows the second one.
    EXPECT_STREQ(a.data_file, "b");
    EXPECT_EQ(a.num_of_desc_lines, 2);
    // A battle without StartDate gets this placeholder text, whereas a missing short description
    // stays null and has to be checked before use.
    EXPECT_STREQ(a.start_date, "TOVEK ADD START DATE");
    EXPECT_EQ(a.short_desc, nullptr);
    EXPECT_STREQ(gCatalogueBattles[1].id_of_battle, "Beta");
    EXPECT_STREQ(gCatalogueBattles[1].start_date, "June 1, 1862");
    // The final line keeps its last character.
    EXPECT_STREQ(gCatalogueBattles[2].data_file, "second.nsc");
}

TEST_F(Catalogue, EmptyOrCommentOnlyFileGivesNothingAndNoError)
{
    for (const char *text : {"", "; only a comment\n\n   \n\t; another\n"}) {
        free_campaign_data();
        parse(text);
        EXPECT_EQ(NumOfCampaigns, 0);
        EXPECT_EQ(NumOfBattles, 0);
    }
    EXPECT_TRUE(gShownBoxes.empty());
}

// One faulty text with its two expected reports: message is searched for inside the first box, and
// expression must be named by exactly one box.
struct SyntaxCase {
    const char *text;
    const char *message;      // part of the error text shown first
    const char *expression;   // the assertion named after it
};

TEST_F(Catalogue, SyntaxErrorsShowTheirTextAndAFatalReport)
{
    // The first three rows show how strict a heading is: leading blanks, trailing words or a
    // comment glued to the bracket all stop it from being one. Strings such as "1 > 4" are the
    // wording of the failed assertion, not numbers compared here. The spelling [Campaing] belongs
    // to the expected message, and title=foo is in lower case there because that report shows the
    // line lowered, while the battle report keeps Title as written.
    const SyntaxCase cases[] = {
        {"  [campaign]\nIdOfBattle=A\n", "Data file must begin with [Campaign] section", "1 > 4"},
        {"[campaign] extra\nIdOfBattle=A\n", "Data file must begin with [Campaign] section", "1 > 4"},
        {"[campaign];note\nIdOfBattle=A\n", "Data file must begin with [Campaign] section", "1 > 4"},
        {"[Campaign]\nIdOfBattle=A\nTitle=Foo\n", "Invalid item in [Campaing] section=title=foo", "1 > 6"},
        {"[Campaign]\nShortDescription=x\n[battle]\nIdOfBattle=A\n",
         "At least one 'IdOfBattle' must be defined", "1 > 6"},
        {"[Campaign]\nIdOfBattle=A\n[Battles]\nIdOfBattle=A\n", "Only valid heading is [Battle]", "1 > 4"},
        {"[Campaign]\nIdOfBattle=A\n[Battle]\nTitle=Foo\n", "Token id for (Title) not found", "1 > 7"},
        {"[Campaign]\nIdOfBattle=A\n[Battle]\n", "Data not found", "1 > 7"},
        {"[Campaign]\nIdOfBattle=A\n[Battle]\n[Battle]\nIdOfBattle=A\n", "Data not found", "1 > 7"},
    };
    for (const SyntaxCase &c : cases) {
        SCOPED_TRACE(c.text);
        // Installed again for every row, because each one expects exactly one fatal report of its
        // own.
        install_box_script();
        free_campaign_data();
        parse(c.text);
        // An assertion that ends the test, since the next line indexes the first box.
        ASSERT_GE(gShownBoxes.size(), 2u);
        EXPECT_NE(gShownBoxes[0].text.find(c.message), std::string::npos) << gShownBoxes[0].text;
        EXPECT_EQ(fatal_boxes_shown(), 1);
        EXPECT_EQ(boxes_naming(c.expression), 1);
    }
}

// The blank before the semicolon makes the difference from the refused "[campaign];note". In the
// item line the comment and the blank before it are dropped too, so the id is "A" and not "A ".
TEST_F(Catalogue, HeadingWithBlankBeforeCommentIsAHeading)
{
    parse("[campaign] ; the first\nIdOfBattle=A ; its battle\n");
    EXPECT_EQ(fatal_boxes_shown(), 0);
    ASSERT_EQ(NumOfCampaigns, 1);
    EXPECT_STREQ(campaign_battle_info[0].battle_ids[0], "A");
}

// The key name is looked for in the whole line, and IdOfBattle wins over ShortDescription even
// though it stands in the value. The text after the equals sign therefore becomes a battle id and
// the short description stays null.
TEST_F(Catalogue, CampaignLineIsClassifiedByTheFirstNameAnywhereInIt)
{
    parse("[campaign]\nShortDescription=Read IdOfBattle first\n");
    ASSERT_EQ(campaign_battle_info[0].num_of_battles, 1);
    EXPECT_STREQ(campaign_battle_info[0].battle_ids[0], "Read IdOfBattle first");
    EXPECT_EQ(campaign_battle_info[0].short_desc, nullptr);
}

// Builds one campaign section with the given number of battle ids (B0, B1, ...) and description
// lines (D0, D1, ...), so a caller can hit one limit exactly or pass it by one.
std::string campaign_with(int ids, int descs)
{
    std::string t = "[campaign]\n";
    for (int i = 0; i < ids; i++)
        t += "IdOfBattle=B" + std::to_string(i) + "\n";
    for (int i = 0; i < descs; i++)
        t += "FullDescription=D" + std::to_string(i) + "\n";
    return t;
}

TEST_F(Catalogue, CampaignCapacitiesAreAcceptedAndOneMoreIsFatal)
{
    parse(campaign_with(20, 40));
    EXPECT_EQ(fatal_boxes_shown(), 0);
    EXPECT_EQ(campaign_battle_info[0].num_of_battles, 20);
    EXPECT_EQ(campaign_battle_info[0].num_of_desc_lines, 40);

    install_box_script();
    free_campaign_data();
    parse(campaign_with(21, 0));
    EXPECT_EQ(boxes_naming("MAX_BATTLES_PER_CAMPAIGN > campaign_battle_info[NumOfCampaigns].num_of_battles"), 1);
    // The surplus id is reported but not stored, so the count stays at the limit.
    EXPECT_EQ(campaign_battle_info[0].num_of_battles, 20);

    install_box_script();
    free_campaign_data();
    // The single id is needed because a campaign without one is an error in itself.
    parse(campaign_with(1, 41));
    EXPECT_EQ(boxes_naming("MAX_LINES_FOR_FULL_DESC > campaign_battle_info[NumOfCampaigns].num_of_desc_lines"), 1);
    EXPECT_EQ(campaign_battle_info[0].num_of_desc_lines, 40);

    install_box_script();
    free_campaign_data();
    std::string many;
    for (int i = 0; i < 31; i++)
        many += "[campaign]\nIdOfBattle=A\n";
    parse(many);
    EXPECT_EQ(boxes_naming("NumOfCampaigns <= MAX_NUM_OF_CAMPAIGNS"), 1);
    EXPECT_EQ(NumOfCampaigns, 30);
}

// Unlike the campaign limits, these two are applied without a fatal report: surplus battles and
// description lines are dropped and the earliest ones stay.
TEST_F(Catalogue, BattleTableAndDescriptionLinesStopAtTheirCapacity)
{
    std::string t = "[campaign]\nIdOfBattle=B0\n";
    for (int i = 0; i < 55; i++) {
        t += "[battle]\nIdOfBattle=B" + std::to_string(i) + "\n";
        // Only the first battle gets description lines, 45 of them, so L39 is the last one kept
        // and L40 to L44 are lost.
        if (i == 0)
            for (int k = 0; k < 45; k++)
                t += "FullDescription=L" + std::to_string(k) + "\n";
    }
    parse(t);
    EXPECT_EQ(fatal_boxes_shown(), 0);
    EXPECT_EQ(NumOfBattles, MAX_CATALOGUE_BATTLES);
    EXPECT_STREQ(gCatalogueBattles[49].id_of_battle, "B49");
    EXPECT_EQ(gCatalogueBattles[0].num_of_desc_lines, MAX_LINES_FOR_FULL_DESC);
    EXPECT_STREQ(gCatalogueBattles[0].desc_lines[39], "L39");
}

TEST_F(Catalogue, LongLineIsReadInPiecesWithoutOverflow)
{
    std::string longid(600, 'x');
    parse("[campaign]\nIdOfBattle=" + longid + "\n");
    ASSERT_EQ(NumOfCampaigns, 1);
    // The first piece holds 254 characters; the rest are further lines,
    // which are no campaign items.
    EXPECT_GE(boxes_naming("Invalid item in [Campaing] section"), 1);
    // "IdOfBattle=" takes 11 characters of the first piece, which leaves 254 - 11 = 243 for the
    // id. The other 357 of the 600 arrive as further lines.
    EXPECT_EQ(strlen(campaign_battle_info[0].battle_ids[0]), 254u - strlen("IdOfBattle="));
}

// The second argument decides what a miss does: with 1 it just returns -1, with 0 it also raises
// the message and a fatal report.
TEST_F(Catalogue, FindBattleByIdComparesWholeIdsWithoutCase)
{
    parse("[campaign]\nIdOfBattle=x\n[battle]\nIdOfBattle=Gettys\n[battle]\nIdOfBattle=Alpha \n"
          "[battle]\nIdOfBattle=GETTYS\n");
    EXPECT_EQ(find_battle_by_id("gETTYS", 0), 0);   // the first of two
    EXPECT_EQ(find_battle_by_id("Alpha ", 0), 1);
    EXPECT_EQ(find_battle_by_id("Gett", 1), -1);
    // Still empty after the parse as well, so the campaign's id x, which has no battle section, is
    // not reported at that stage.
    EXPECT_TRUE(gShownBoxes.empty());
    EXPECT_EQ(find_battle_by_id("Alpha", 1), -1);   // the stored id has a trailing blank
    EXPECT_STREQ(get_battle_id(2), "GETTYS");

    EXPECT_EQ(find_battle_by_id("Nowhere", 0), -1);
    ASSERT_EQ(gShownBoxes.size(), 2u);
    EXPECT_EQ(gShownBoxes[0].caption, "ERROR IN DATA.DAT");
    EXPECT_EQ(gShownBoxes[0].text, "Campaign game wanted battle id (Nowhere) -- Could not locate it in data.dat");
    EXPECT_EQ(boxes_naming("1 > 35"), 1);
}

// A first argument of 0 picks by table index (the third argument). With 1 the campaign and step
// (second and fourth) give an id that is then looked up: step 0 is "Second", which matches
// "second" at index 1, hence the west folder.
TEST_F(Catalogue, SelectingABattleSetsTheLocatorFolder)
{
    parse("[campaign]\nIdOfBattle=Second\nIdOfBattle=First\n"
          "[battle]\nIdOfBattle=First\nDirectory=east\n[battle]\nIdOfBattle=second\nDirectory=west\n");
    EXPECT_EQ(select_battle(0, 0, 0, 0), 0);
    EXPECT_EQ(SelectedBattle, 0);
    EXPECT_STREQ(extended_dir, "scenario\\east\\");
    select_battle(1, 0, 0, 0);
    EXPECT_EQ(SelectedBattle, 1);
    EXPECT_STREQ(extended_dir, "scenario\\west\\");
    EXPECT_EQ(fatal_boxes_shown(), 0);

    // Each call below uses an index equal to its count (2 battles, 2 ids, 1 campaign), the
    // smallest invalid value. A refused call must leave this selection alone.
    SelectedBattle = 1;
    select_battle(0, 0, 2, 0);
    EXPECT_EQ(boxes_naming("battle_num < NumOfBattles"), 1);
    select_battle(1, 0, 0, 2);
    EXPECT_EQ(boxes_naming("current_battle_of_campaign < campaign_battle_info[campaign_num].num_of_battles"), 1);
    select_battle(1, 1, 0, 0);
    EXPECT_EQ(boxes_naming("campaign_num < NumOfCampaigns"), 1);
    EXPECT_EQ(SelectedBattle, 1);
}

// Adds the root folder that the located paths start with. The base SetUp() has to be called, or
// the box script and the emptied tables would be missing.
class SampleCatalogue : public Catalogue {
protected:
    void SetUp() override
    {
        Catalogue::SetUp();
        strcpy(GamePath, "D:\\game\\");
        CdRootPath[0] = 0;
    }
};

TEST_F(SampleCatalogue, GameFolderCatalogueLocatesEachBattle)
{
    parse_campaign_data(VORTREL_GAME_DIR "/data.dat");
    EXPECT_EQ(fatal_boxes_shown(), 0);
    ASSERT_EQ(NumOfCampaigns, 1);
    ASSERT_GE(NumOfBattles, 3);
    const CatalogueCampaign &c = campaign_battle_info[0];
    ASSERT_GE(c.num_of_battles, 2);
    for (int step = 0; step < c.num_of_battles; step++) {
        SCOPED_TRACE(c.battle_ids[step]);
        // The call also sets SelectedBattle, which is why the battle is fetched after it. The
        // returned path is heap memory that the caller frees.
        char *path = get_battle_data_path(1, 0, 0, step);
        ASSERT_NE(path, nullptr);
        const CatalogueBattle &b = gCatalogueBattles[SelectedBattle];
        std::string want = std::string("D:\\game\\scenario\\") + b.directory + "\\data\\" + b.data_file;
        EXPECT_EQ(path, want);
        EXPECT_STREQ(BattleDateText, b.start_date);
        free(path);
    }
}

TEST_F(SampleCatalogue, FolderOrNameLeavingTheGameFolderIsNotFound)
{
    // Three ways out of the game folder: parent steps in the directory, parent steps in the file
    // name, and a drive letter. Each must give null instead of a path.
    const char *texts[] = {
        "[campaign]\nIdOfBattle=A\n[battle]\nIdOfBattle=A\nDirectory=..\\..\nDataFile=data.dat\n",
        "[campaign]\nIdOfBattle=A\n[battle]\nIdOfBattle=A\nDirectory=ashford\nDataFile=..\\..\\..\\data.dat\n",
        "[campaign]\nIdOfBattle=A\n[battle]\nIdOfBattle=A\nDirectory=ashford\nDataFile=C:\\data.dat\n",
    };
    for (const char *t : texts) {
        SCOPED_TRACE(t);
        free_campaign_data();
        parse(t);
        EXPECT_EQ(get_battle_data_path(0, 0, 0, 0), nullptr);
    }
}

TEST_F(SampleCatalogue, LongStartDateIsCutToTheDateText)
{
    parse("[campaign]\nIdOfBattle=A\n[battle]\nIdOfBattle=A\nDirectory=ashford\nDataFile=ashford.nsc\n"
          "StartDate=" + std::string(60, 'd') + "\n");
    char *path = get_battle_data_path(0, 0, 0, 0);
    free(path);
    // The 60 characters are cut so that the terminating zero still fits in the buffer.
    EXPECT_EQ(strlen(BattleDateText), (size_t)CATALOGUE_DATE_TEXT_SIZE - 1);
}

TEST_F(Catalogue, MissingFileIsReported)
{
    parse_campaign_data("nothing_here.dat");
    ASSERT_GE(gShownBoxes.size(), 1u);
    EXPECT_EQ(gShownBoxes[0].text, "Unable to open data file (nothing_here.dat)\r\n");
    EXPECT_EQ(boxes_naming("1 > 3"), 1);
    EXPECT_EQ(NumOfBattles, 0);
}

}  // namespace
