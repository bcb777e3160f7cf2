// The screens between battles apart from their windows: the purchase
// arithmetic, the reports' contents, the reinforcements list and the
// commander reassignment of the board model.
#include "screen_fixture.h"

#include <tuple>
#include <vector>

#include "board/board_tables.h"
#include "data/battle_stats.h"
#include "data/between_battles.h"
#include "data/campaign_database.h"
#include "data/purchase_support.h"
#include "data/save_sets.h"
#include "data/text_tables.h"
#include "data/unit_tables.h"
#include "screens/army_roster.h"
#include "screens/command_tent.h"
#include "screens/commander_reassignment.h"
#include "screens/hospital_report.h"
#include "screens/message_bar.h"
#include "screens/overview_windows.h"
#include "screens/reinforcement_report.h"
#include "screens/screen_windows.h"
#include "screens/weapon_purchase.h"
#include "shell/pictures.h"

// ---- Weapon purchase -----------------------------------------------------------

// One corps, one division, two infantry brigades (orig_men 1000 and 500) of
// side 0, and three infantry weapons: cheap (value 2), own (5), dear (9).
class Purchase : public ScreenTest {
protected:
    // The globals set in SetUp point straight into these vectors, so a vector that grows may move
    // its records. A test that resizes one must set the matching global and its count again, as
    // the dismissal test does with leaders.
    std::vector<OrgRecord> orgs = std::vector<OrgRecord>(4);
    std::vector<WeaponRecord> weapons = std::vector<WeaponRecord>(4);
    std::vector<UnitTypeRecord> types = std::vector<UnitTypeRecord>(2);
    std::vector<LeaderRecord> leaders = std::vector<LeaderRecord>(4);
    // Weapons in stock, by the same row number as the weapons table.
    std::vector<int> availability = std::vector<int>(4);

    // The tables must stand before purchase_choose_corps at the end, because that call walks them
    // to find the division, the brigade and the weapon list the tests start from.
    void SetUp() override
    {
        ScreenTest::SetUp();
        load_message_texts_from_source();
        HumanSide = 0;
        types[0].id = 10;
        types[0].unit_class = 1;   // infantry
        types[1].id = 20;
        types[1].unit_class = 5;   // cavalry
        gUnitTypeTable = types.data();
        gNumUnitTypes = 2;
        const int values[4] = {2, 5, 9, 4};
        for (int w = 0; w < 4; w++) {
            weapons[w].id = 100 + w;
            weapons[w].value_1 = 0;
            // value_2 carries the id of a unit type: 10 is types[0], 20 is types[1]. That is what
            // keeps weapon 3 out of an infantry brigade's list and makes it the one entry of a
            // cavalry brigade's.
            weapons[w].value_2 = w == 3 ? 20 : 10;   // the last one is cavalry's
            weapons[w].value_10 = values[w];
            weapons[w].full_supply = 10;
            weapons[w].supply_cost = 3;
            snprintf(weapons[w].name, sizeof weapons[w].name, "Weapon %d", w);
            availability[w] = 2;
        }
        gWeaponTable = weapons.data();
        gNumWeapons = 4;
        // All four records first get the same links, then their levels below. References come in
        // pairs, a table row (weapon_addr 1) and an id (weapon_id 101), and both must name the
        // same weapon. The leader row equals the organisation's row, so leaders[2] commands
        // brigade 2.
        for (int o = 0; o < 4; o++) {
            orgs[o].side = 0;
            orgs[o].in_battle = 1;
            orgs[o].leader_addr = o;
            orgs[o].corps_addr = 0;
            orgs[o].division_addr = 1;
            orgs[o].unittype_id = 10;
            orgs[o].unittype_index = 0;
            orgs[o].weapon_addr = 1;
            orgs[o].weapon_id = 101;
            leaders[o].leader_org_rating = 50;
        }
        orgs[0].org_level = ORG_CORPS;
        orgs[1].org_level = ORG_DIVISION;
        orgs[2].org_level = orgs[3].org_level = BRIGADE;
        // Both brigades start at full strength. Prices go by orig_men and the effective men by
        // men, so tests of losses lower men alone.
        orgs[2].orig_men = orgs[2].men = 1000;
        orgs[3].orig_men = orgs[3].men = 500;
        gOrgTable = orgs.data();
        gNumOrgs = 4;
        gLeaderTable = leaders.data();
        gNumLeaders = 4;
        gWeaponAvailability = availability.data();
        memset(&gPurchase, 0, sizeof gPurchase);
        // Zero is a valid row, so after the memset the three choices need -1 to mean that nothing
        // is chosen yet.
        gPurchase.corps = gPurchase.division = gPurchase.brigade = -1;
        purchase_choose_corps(0);
    }
    // The globals outlive the fixture while the vectors die with it, so each pointer and its count
    // go back to empty together.
    void TearDown() override
    {
        gWeaponAvailability = nullptr;
        gUnitTypeTable = nullptr;
        gNumUnitTypes = 0;
        gWeaponTable = nullptr;
        gNumWeapons = 0;
        gOrgTable = nullptr;
        gNumOrgs = 0;
        gLeaderTable = nullptr;
        gNumLeaders = 0;
        ScreenTest::TearDown();
    }
    // Translates a row of the weapon table into a position in gPurchaseWeapons, which is what
    // gPurchase.weapon holds. The list must therefore be current for the brigade. The assertion
    // leaves this helper alone: the calling test runs on after a failure.
    void choose_weapon(int weapon)
    {
        gPurchase.weapon = -1;
        for (int i = 0; i < gNumPurchaseWeapons; i++)
            if (gPurchaseWeapons[i] == weapon)
                gPurchase.weapon = i;
        ASSERT_GE(gPurchase.weapon, 0);
    }
};

// SetUp chose corps 0 and nothing else, so the division, brigade and weapon seen here follow from
// that one call. The brigade's weapon_addr 1 is found at position 1 of the list.
TEST_F(Purchase, TheFirstCorpsChoosesItsDivisionAndBrigadeAndTheBrigadesWeapons)
{
    EXPECT_EQ(0, gPurchase.corps);
    EXPECT_EQ(1, gPurchase.division);
    EXPECT_EQ(2, gPurchase.brigade);
    // Infantry weapons only, in table order, the own one chosen.
    ASSERT_EQ(3, gNumPurchaseWeapons);
    EXPECT_EQ(0, gPurchaseWeapons[0]);
    // Weapon 3 belongs to unit type 20 and is left out, so positions and table rows happen to
    // agree for this brigade.
    EXPECT_EQ(2, gPurchaseWeapons[2]);
    EXPECT_EQ(1, gPurchase.weapon);
    // A slider maximum is the last position and not a count: two brigades give positions 0 and 1.
    EXPECT_EQ(1, gPurchase.slider_max[2]);   // two brigades
    EXPECT_EQ(0, weapon_purchase_hotspot_active(1));
    EXPECT_EQ(0, weapon_purchase_hotspot_active(2));
    EXPECT_EQ(1, weapon_purchase_hotspot_active(20));   // slot 2 holds a weapon
    EXPECT_EQ(0, weapon_purchase_hotspot_active(21));
    EXPECT_EQ(10, purchase_hot_spot_at(510, 368));
    // The rectangle of hot spot 29 includes its last column. With the left edge at 432, x 611 is
    // still inside and x 612 is already outside.
    EXPECT_EQ(29, purchase_hot_spot_at(432 + 179, 273 + 66));
    EXPECT_EQ(-1, purchase_hot_spot_at(432 + 180, 273));
}

TEST_F(Purchase, BuyingAndSellingWithinTheBudget)
{
    // The side's money is kept in weapons_captured, indexed by side, and purchase_money reads it
    // from there. Buying takes 1000 x (9 - 5) = 4000 of the 5000 and leaves 1000.
    gBattleStats.weapons_captured[0] = 5000;
    choose_weapon(2);   // dearer by 4 a man, 1000 men
    EXPECT_EQ(1, purchase_buy());
    EXPECT_EQ(1000, purchase_money());
    EXPECT_EQ(2, orgs[2].weapon_addr);
    EXPECT_EQ(102, orgs[2].weapon_id);
    // A purchase is an exchange: the old weapon goes back into stock (2 becomes 3) and the new one
    // leaves it (2 becomes 1).
    EXPECT_EQ(3, availability[1]);
    EXPECT_EQ(1, availability[2]);

    // The cheap one gives back 7 a man.
    build_purchase_weapon_list(2);
    // The list was rebuilt first, as the brigade's own weapon has changed and choose_weapon
    // searches the list. The sale is reckoned from the weapon now held: 1000 + 1000 x (9 - 2) =
    // 8000.
    choose_weapon(0);
    EXPECT_EQ(1, purchase_buy());
    EXPECT_EQ(8000, purchase_money());
    EXPECT_EQ(0, orgs[2].weapon_addr);

    // The weapon the brigade has changes nothing.
    build_purchase_weapon_list(2);
    choose_weapon(0);
    // Choosing the weapon already held counts as a successful purchase at price 0. Money and stock
    // must both come out as they went in, and no message may appear.
    int before = availability[0];
    EXPECT_EQ(1, purchase_buy());
    EXPECT_EQ(8000, purchase_money());
    EXPECT_EQ(before, availability[0]);
    EXPECT_TRUE(gShownBoxes.empty());
}

TEST_F(Purchase, WithoutTheMoneyNothingChangesAndTheMessageIsShown)
{
    gBattleStats.weapons_captured[0] = 3999;   // the dear one costs 4000
    choose_weapon(2);
    // 3999 - 4000 would leave -1, so the purchase is refused as a whole: money, weapon and stock
    // keep their values and one box explains why.
    EXPECT_EQ(0, purchase_buy());
    EXPECT_EQ(3999, purchase_money());
    EXPECT_EQ(1, orgs[2].weapon_addr);
    EXPECT_EQ(2, availability[2]);
    ASSERT_EQ(1u, gShownBoxes.size());
    EXPECT_EQ("Purchase it with what? You have squandered your money!", gShownBoxes[0].text);
    gBattleStats.weapons_captured[0] = 4000;   // money plus cost exactly 0
    // Ending with exactly 0 is allowed. The refusal begins below zero, which these two amounts,
    // one apart, pin down.
    EXPECT_EQ(1, purchase_buy());
    EXPECT_EQ(0, purchase_money());
}

TEST_F(Purchase, AWeaponBoughtOutDisappearsFromTheOtherBrigadesCards)
{
    gBattleStats.weapons_captured[0] = 100000;
    // One unit in stock, so a single purchase brings the count to 0 and takes the weapon off the
    // lists of brigades that do not carry it.
    availability[2] = 1;
    choose_weapon(2);
    EXPECT_EQ(1, purchase_buy());
    EXPECT_EQ(0, availability[2]);
    purchase_choose_brigade(1);
    // purchase_choose_brigade takes the position within the division, and gPurchase.brigade stores
    // the row in the organisation table: position 1 is row 3.
    EXPECT_EQ(3, gPurchase.brigade);
    ASSERT_EQ(2, gNumPurchaseWeapons);
    EXPECT_EQ(0, gPurchaseWeapons[0]);
    EXPECT_EQ(1, gPurchaseWeapons[1]);
    // The brigade that holds it still lists it as its own.
    purchase_choose_brigade(0);
    EXPECT_EQ(3, gNumPurchaseWeapons);
    // A brigade's own weapon stays listed even with a stock of 0, since otherwise the brigade
    // would have no current weapon to select. Two steps of indexing lead from the chosen position
    // to the table row.
    EXPECT_EQ(2, gPurchaseWeapons[gPurchase.weapon]);
}

TEST_F(Purchase, AnArmFilterRunsOverTheArmsBrigadesAndBackAgain)
{
    // Turns the second brigade into cavalry, by type id and type row together, so that the filter
    // has exactly one brigade to find.
    orgs[3].unittype_id = 20;
    orgs[3].unittype_index = 1;
    orgs[3].weapon_addr = 3;
    purchase_arm_filter(2);   // cavalry
    // The filter has its own numbers: 2 is cavalry here, although the cavalry type's unit_class is
    // 5.
    EXPECT_EQ(2, gPurchase.filter);
    EXPECT_EQ(3, gPurchase.brigade);
    // With one matching brigade, the first two sliders have a single position left, so their
    // maximum is 0.
    EXPECT_EQ(0, gPurchase.slider_max[0]);
    EXPECT_EQ(0, gPurchase.slider_max[1]);
    ASSERT_EQ(1, gNumPurchaseWeapons);
    EXPECT_EQ(3, gPurchaseWeapons[0]);
    // The same filter a second time switches it off, and 0 means no filter.
    purchase_arm_filter(2);
    EXPECT_EQ(0, gPurchase.filter);
    EXPECT_EQ(3, gPurchase.brigade);   // kept until the next slider choice
    EXPECT_EQ(0, gPurchase.page);
}

TEST_F(Purchase, TheBrigadeMaximumWithoutMen)
{
    // The expected values follow rating x (1 + orig_men / men) / 2 x 1.4, held between 1 and 99.
    // Losses raise the maximum: 1000 of 1000 men gives a factor of 2, 800 gives 2.25. With no men
    // the ratio is taken as 1, which avoids a division by zero. A full strength of 0 with 300 men
    // gives a ratio of 0 and so a factor of 1.
    struct {
        int orig_men, men, rating, expected;
    } cases[] = {
        {1000, 1000, 50, 70},   // 50 x 2 / 2 x 1.4
        {1000, 800, 40, 63},    // 40 x 2.25 / 2 x 1.4
        {1000, 500, 50, 99},    // 50 x 3 / 2 x 1.4 = 105, clamped
        {1000, 0, 50, 70},      // no men left: the ratio counts 1
        {0, 0, 50, 70},
        {0, 300, 80, 56},       // 80 x 1 / 2 x 1.4
        {1000, 1000, 0, 1},
    };
    // Row 2 is both the brigade and its commander in the fixture, so changing leaders[2] changes
    // the rating that the maximum is reckoned from.
    for (auto &c : cases) {
        orgs[2].orig_men = c.orig_men;
        orgs[2].men = c.men;
        leaders[2].leader_org_rating = c.rating;
        EXPECT_EQ(c.expected, purchase_brigade_maximum(2)) << c.orig_men << " " << c.men;
    }
    // The last case left men at 1000, so the zero below comes from the full strength alone, which
    // caps the effective men.
    orgs[2].orig_men = 0;
    EXPECT_EQ(0, purchase_effective_men(2));
}

TEST_F(Purchase, TheEffectiveMenAreTheMenNowWeighedByOrganisationAndHealth)
{
    // Each of organisation and health weighs as 0.25 + 0.75 x value / 100: 70 gives 0.775 and 50
    // gives 0.625. The men are multiplied by both weights and rounded. The result stays between 1
    // and orig_men while men are left, and it is 0 without men.
    struct {
        int orig_men, men, organization, health, expected;
    } cases[] = {
        {1000, 800, 70, 50, 388},   // 800 x 0.775 x 0.625 = 387.5, half away from zero
        {1000, 1000, 99, 99, 985},  // 1000 x 0.9925 x 0.9925
        {1000, 400, 1, 1, 27},      // 400 x 0.2575 x 0.2575 = 26.5225
        {1000, 2, 1, 1, 1},         // at least 1 while men are left
        {1000, 0, 70, 50, 0},
        {500, 800, 100, 100, 500},  // never more than full strength
    };
    for (auto &c : cases) {
        orgs[2].orig_men = c.orig_men;
        orgs[2].men = c.men;
        orgs[2].organization = c.organization;
        orgs[2].health = c.health;
        EXPECT_EQ(c.expected, purchase_effective_men(2)) << c.men << " " << c.organization << " " << c.health;
    }
}

TEST_F(Purchase, ACommanderIsDismissedOncePerVisit)
{
    // One delta record for each organisation row. purchase_mark in it remembers a dismissal, so
    // without the table no dismissal can be offered.
    std::vector<OrgDelta> deltas(NUM_ORG_DELTAS);
    OrgDelta *saved = gOrgDeltas;
    gOrgDeltas = nullptr;
    EXPECT_EQ(0, purchase_may_dismiss(2));   // no delta table
    gOrgDeltas = deltas.data();
    EXPECT_EQ(1, purchase_may_dismiss(2));
    // Tables linked by their ids, and a leader waiting in the brigade's pool.
    leaders.resize(5);
    // The resize may have moved the records, so the global pointer and the count are set anew
    // before anything reads leader row 4.
    gLeaderTable = leaders.data();
    gNumLeaders = 5;
    // Ids run from 50 to 54 and differ from the row numbers, so a mix-up of id and row would show
    // in the checks below.
    for (int l = 0; l < 5; l++) {
        leaders[l].leader_id = 50 + l;
        leaders[l].curr_health = 90;
    }
    for (int o = 0; o < 4; o++) {
        orgs[o].org_id = 10 + o;
        orgs[o].corps_id = 10;
        // The corps record belongs to no division. The other three, the division's own record
        // among them, carry the division's id 11.
        orgs[o].division_id = o == 0 ? NO_NOTHING : 11;
        orgs[o].brigade_id = NO_NOTHING;
        orgs[o].leader_id = 50 + o;
        orgs[o].second_leader_id = NO_NOTHING;
        for (int k = 0; k < 4; k++)
            orgs[o].pool_leader_id[k] = NO_NOTHING;
    }
    orgs[2].pool_leader_id[0] = 54;
    // No unit table is passed to link_tables, so the count must say that there are no units to
    // link.
    gNumUnits = 0;
    link_tables(nullptr, gOrgTable, gUnitTypeTable, gWeaponTable, gLeaderTable, nullptr, nullptr);
    // link_tables turns ids into row numbers: leader 52 is row 2 and the waiting leader 54 is row
    // 4. The dismissal works with these rows, so the test stops here if they are wrong.
    ASSERT_EQ(2, orgs[2].leader_addr);
    ASSERT_EQ(4, orgs[2].pool_leader_addr[0]);
    EXPECT_EQ(1, purchase_dismiss(2));
    // The leader from the pool takes over by id and by row together, and the mark is set in the
    // brigade's delta record.
    EXPECT_EQ(54, orgs[2].leader_id);
    EXPECT_EQ(4, orgs[2].leader_addr);
    EXPECT_EQ(1, deltas[2].purchase_mark);
    // Once a visit: the new commander stays.
    EXPECT_EQ(0, purchase_may_dismiss(2));
    // The mark alone blocks a second dismissal, and purchase_dismiss checks it itself instead of
    // relying on the caller to ask first.
    EXPECT_EQ(0, purchase_dismiss(2));
    EXPECT_EQ(54, orgs[2].leader_id);
    // The delta vector is local to this test, so the global must not keep pointing at it.
    gOrgDeltas = saved;
}

// ---- What the purchase screen draws ----------------------------------------------

// A scratch copy of the screen for the expected drawings.
static uint8_t gExpected[SCREEN_BYTES];

// Pixels that text in font at (x, y) sets and the screen does not show.
static int text_mismatches(const char *text, const FontRecord *font, int x, int y, int *set)
{
    // The text is drawn into an empty buffer and just the pixels it sets are compared, so any
    // background may lie under it. Extra pixels on the screen are not counted. A text that draws
    // nothing would give 0 mismatches too, so callers also check that set is above 0.
    memset(gExpected, 0, sizeof gExpected);
    draw_text(text, font, gExpected, x, y, nullptr, 0);
    int wrong = 0;
    *set = 0;
    for (int i = 0; i < SCREEN_BYTES; i++)
        if (gExpected[i]) {
            ++*set;
            wrong += gTestScreen[i] != gExpected[i];
        }
    return wrong;
}

// The same for text right-aligned in a rectangle.
static int right_text_mismatches(const char *text, const FontRecord *font, ClipRect r, int *set)
{
    memset(gExpected, 0, sizeof gExpected);
    // The last argument 2 selects right alignment, which lets a caller state where a text must end
    // without knowing its width.
    draw_text_in_rect(-1, text, font, gExpected, &r, 2);
    int wrong = 0;
    *set = 0;
    for (int i = 0; i < SCREEN_BYTES; i++)
        if (gExpected[i]) {
            ++*set;
            wrong += gTestScreen[i] != gExpected[i];
        }
    return wrong;
}

// The same for digits in a digit font padded to places.
static int digit_mismatches(const char *digits, const DigitFont *font, int x, int y, int places, int *set)
{
    memset(gExpected, 0, sizeof gExpected);
    // places fixes the width of the field, so a short number ends at the same x as a long one.
    draw_number(digits, font, gExpected, x, y, places, nullptr, 0);
    int wrong = 0;
    *set = 0;
    for (int i = 0; i < SCREEN_BYTES; i++)
        if (gExpected[i]) {
            ++*set;
            wrong += gTestScreen[i] != gExpected[i];
        }
    return wrong;
}

// Pixels of the w by h cell of sheet at (sx, sy) that differ at (x, y) on
// the screen (colour 0 skipped when transparent).
static int cell_mismatches(const std::vector<uint8_t> &sheet, int sx, int sy, int w, int h, int x, int y,
                           bool transparent = false)
{
    // Sheet and screen are both 640 pixels wide, hence the shared row stride. The caller must pass
    // a cell and a position that lie wholly inside them, as nothing is clipped here.
    int wrong = 0;
    for (int r = 0; r < h; r++)
        for (int c = 0; c < w; c++) {
            uint8_t v = sheet[(sy + r) * 640 + sx + c];
            if (transparent && !v)
                continue;
            wrong += gTestScreen[(y + r) * 640 + x + c] != v;
        }
    return wrong;
}

// Adds an opened purchase window to the Purchase tables, so that its tests compare pixels of
// gTestScreen with cells and text drawn independently.
class PurchaseScreen : public Purchase {
protected:
    HWND window = nullptr;
    std::vector<LeaderDelta> leader_deltas = std::vector<LeaderDelta>(NUM_LEADER_DELTAS);
    std::vector<OrgDelta> org_deltas = std::vector<OrgDelta>(NUM_ORG_DELTAS);
    LeaderDelta *saved_leader_deltas = nullptr;
    OrgDelta *saved_org_deltas = nullptr;
    // The test's own copies of the picture sheets, loaded straight from the files. Expected pixels
    // come from here and not from what the screen has loaded.
    std::vector<uint8_t> plates = std::vector<uint8_t>(SCREEN_BYTES), parts = std::vector<uint8_t>(SCREEN_BYTES);

    void SetUp() override
    {
        // The base tables come first, since the records below are changed in place and the window
        // opened at the end reads them.
        Purchase::SetUp();
        for (const char *name : {"weappurc.lbm", "weap_big.lbm"})
            copy_binary(std::string(VORTREL_GAME_DIR) + "/common/pics/" + name, pics + name);
        ASSERT_EQ(0, load_lbm((pics + "weap_big.lbm").c_str(), plates.data(), nullptr));
        ASSERT_EQ(0, load_lbm((pics + "weappart.lbm").c_str(), parts.data(), nullptr));
        load_screen_part_sprites();
        if (!gNumInGameButtons)
            load_in_game_button_sprites();
        // Picture numbers apart from the table rows.
        for (int w = 0; w < 4; w++)
            weapons[w].value_11 = 40 + w;
        // Each figure set here is one that a later test looks for on the brigade panel.
        types[0].move_allowance = 6;
        for (int o = 0; o < 4; o++) {
            orgs[o].organization = 70;   // class 2 of the organisation levels
            orgs[o].health = 50;
            orgs[o].supply = 7;
            snprintf(orgs[o].name, sizeof orgs[o].name, "Brigade %d", o);
        }
        // 800 men of a full strength of 1000, so that the men now, the full strength and the
        // effective men (388) are three different numbers on the panel.
        orgs[2].men = 800;
        // The delta tables in use before are put back in TearDown, so they are saved before the
        // fixture's vectors replace them.
        saved_leader_deltas = gLeaderDeltas;
        saved_org_deltas = gOrgDeltas;
        gLeaderDeltas = leader_deltas.data();
        gOrgDeltas = org_deltas.data();
        gBattleStats.weapons_captured[0] = 5000;
        window = open_screen(986);
        ASSERT_NE(nullptr, window);
        // The screen's own availability table, as the test's weapons need it.
        for (int w = 0; w < 4; w++)
            gWeaponAvailability[w] = 2;
        // The stock counts have just changed, so choosing the brigade again rebuilds the weapon
        // list from them. That choice selects the brigade's own weapon, and the next line moves
        // the selection to position 0.
        purchase_choose_brigade(0);
        gPurchase.weapon = 0;
    }
    void TearDown() override
    {
        // The window goes first, while the tables it was opened on are still in place. SetUp may
        // also have stopped before opening it, hence the test for null.
        if (window)
            DestroyWindow(window);
        gLeaderDeltas = saved_leader_deltas;
        gOrgDeltas = saved_org_deltas;
        Purchase::TearDown();
    }
    // Commands change the state, and the paint brings gTestScreen up to date before pixels are
    // compared.
    void command(int c)
    {
        purchase_command(window, c);
        paint(window);
    }
};

TEST_F(PurchaseScreen, ThePlatesAreThoseOfTheWeaponsPictureNumbers)
{
    paint(window);
    // Card slot 0 (weapon 0, picture 40) and the brigade's own weapon (1, picture 41).
    for (auto [picture, x, y] : {std::tuple{40, 28, 22}, std::tuple{41, 203, 344}}) {
        // The sheet holds its plates in columns of 21, each plate 174 by 22. Picture 40 lies in
        // column 1 (x 174), row 19 (y 418), and picture 41 just under it at y 440.
        int sx = 174 * (picture / 21), sy = 22 * (picture % 21);
        EXPECT_EQ(0, cell_mismatches(plates, sx, sy, 174, 22, x, y)) << picture;
        // Weapon 1 has picture 41 but table row 1. The plate at sheet row 1 must therefore differ,
        // which shows that the picture number is used and not the row.
        EXPECT_GT(cell_mismatches(plates, 0, 22 * 1, 174, 22, x, y), 0) << "the plate of table row 1";
    }
    EXPECT_EQ(40, purchase_plate_of(0));
    // A name too long for the card gives way to the short name.
    snprintf(weapons[2].name, sizeof weapons[2].name, "%s", "Remington Army Revolver of the New Model");
    snprintf(weapons[2].short_name, sizeof weapons[2].short_name, "%s", "Rem. Army");
    paint(window);
    int set;
    // The third card starts at x 432 and its name field is 105 pixels wide. The comparison is
    // written out here because text_mismatches draws without a clip rectangle.
    ClipRect name = {432 + 8, 18 + 30, 432 + 113, 18 + 40};
    memset(gExpected, 0, sizeof gExpected);
    draw_text("Rem. Army", gPanelFont, gExpected, 440, 48, &name, 0);
    set = 0;
    int wrong = 0;
    for (int i = 0; i < SCREEN_BYTES; i++)
        if (gExpected[i]) {
            set++;
            wrong += gTestScreen[i] != gExpected[i];
        }
    EXPECT_GT(set, 0);
    EXPECT_EQ(0, wrong);
    // Three columns of 21 plates are numbered 0 to 62, so 63 is the first number without one. A
    // weapon row past the table, 4 here, gives -1 as well.
    weapons[3].value_11 = 63;   // past the sheet: no plate
    EXPECT_EQ(-1, purchase_plate_of(3));
    EXPECT_EQ(-1, purchase_plate_of(4));
    save_screen_png("weapon_purchase");
}

TEST_F(PurchaseScreen, TheChangeCostInTheGainOrCostDigitsAndTheReason)
{
    int set;
    // The chosen weapon 0 is cheaper by 3 a man: 3000 back for the old weapons.
    paint(window);
    // The difference is (5 - 2) x 1000 = 3000: the full strength is charged, not the 800 men now
    // left, which would give 2400. Ten places of 6 pixels from x 508 end at 567.
    EXPECT_EQ(0, digit_mismatches("3000", gDigitFont5, 508, 428, 10, &set));
    EXPECT_GT(set, 0);
    // The font alone tells gain from cost, so the same digits in the other font must not match.
    EXPECT_GT(digit_mismatches("3000", gDigitFont6, 508, 428, 10, &set), 0);
    // The digits end at 567: the "$" in the 10 pixels before them, the
    // reason before that.
    EXPECT_EQ(0, right_text_mismatches("Sale", gSmallFont, {506, 428, 567 - 24 - 10, 438}, &set));
    EXPECT_GT(set, 0);
    // The treasury's money over the brigade panel's edge.
    EXPECT_EQ(0, right_text_mismatches("$5000", gSmallFont, {444, 428, 502, 438}, &set));
    EXPECT_GT(set, 0);
    // Weapon 2 is dearer by 4 a man: 4000 to pay.
    command(20);
    // (9 - 5) x 1000 = 4000. The amount is printed without a sign, and both the digit font and the
    // word before it change.
    EXPECT_EQ(0, digit_mismatches("4000", gDigitFont6, 508, 428, 10, &set));
    EXPECT_GT(set, 0);
    EXPECT_GT(digit_mismatches("4000", gDigitFont5, 508, 428, 10, &set), 0);
    EXPECT_EQ(0, right_text_mismatches("Cost", gSmallFont, {506, 428, 567 - 24 - 10, 438}, &set));
    EXPECT_GT(set, 0);
    save_screen_png("weapon_purchase_cost");
}

TEST_F(PurchaseScreen, LeaderChangesDownAndUp)
{
    // One change down and one up for the brigade's commander. Their size is printed in two places
    // without a sign, and the direction shows in the font: gDigitFont4 for a loss, gDigitFont3 for
    // a gain.
    leader_deltas[2].influence_change = -5;
    leader_deltas[2].org_rating_change = 7;
    command(32);   // the brigade commander's ratings
    int set;
    EXPECT_EQ(0, digit_mismatches("05", gDigitFont4, 270, 374, 2, &set));
    EXPECT_GT(set, 0);
    EXPECT_GT(digit_mismatches("05", gDigitFont3, 270, 374, 2, &set), 0);
    EXPECT_EQ(0, digit_mismatches("07", gDigitFont3, 270, 385, 2, &set));
    EXPECT_GT(digit_mismatches("07", gDigitFont4, 270, 385, 2, &set), 0);
    save_screen_png("weapon_purchase_ratings");
}

TEST_F(PurchaseScreen, TheBrigadePanelShowsTheUnitPanelsPicturesAndTheRightCounts)
{
    paint(window);
    int set;
    // Summary: the level icon of organisation 70 (class 2, side 0), the unit
    // type picture, the men now in four places.
    EXPECT_EQ(0, cell_mismatches(parts, 40, 187, 20, 52, 324, 371));
    EXPECT_EQ(0, cell_mismatches(parts, 0, 313, 20, 44, 407, 371));
    // The number is padded to four places with a leading blank, so 800 starts one place further
    // right than a four-figure strength would.
    EXPECT_EQ(0, text_mismatches(" 800", gPanelFont, 407, 415, &set));
    EXPECT_GT(set, 0);
    // The side-coloured icon of the unit panel, above the movement figure.
    const SpriteDesc &icon = gScreenPartSprites[26];
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < icon.w; c++)
            ASSERT_EQ(icon.pixels[r * 640 + c], gTestScreen[(371 + r) * 640 + 295 + c]) << r << " " << c;
    // Details: both men counts under "#Men", the movement allowance under "MP".
    org_deltas[2].quality_change = 3;
    command(11);
    // Men now before the slash, full strength after it.
    EXPECT_EQ(0, text_mismatches("800/1000", gPanelFont, 365, 404, &set));
    EXPECT_EQ(0, text_mismatches("6", gPanelFont, 355, 414, &set));
    EXPECT_GT(set, 0);
    EXPECT_EQ(0, text_mismatches("MP", gPanelFont, 338, 414, &set));
    EXPECT_EQ(0, digit_mismatches("03", gDigitFont3, 377, 394, 2, &set));
    EXPECT_GT(set, 0);
    save_screen_png("weapon_purchase_details");
}

TEST_F(PurchaseScreen, TheStrengthBarsOfTheMenAndTheEffectiveMen)
{
    // 800 of 1000 men: 67 of 84, 34 slices; effective 388: 32 of 84, 16 slices.
    paint(window);
    const SpriteDesc &men = gScreenPartSprites[SP_BAR_STRENGTH];
    const SpriteDesc &effective = gScreenPartSprites[SP_BAR_STRENGTH + 1];
    // If both slices looked alike, the row checks below would pass for either of them, so the test
    // first proves that they differ in at least one column.
    bool differ = false;
    for (int c = 0; c < men.w; c++)
        differ |= men.pixels[c] != effective.pixels[c];
    ASSERT_TRUE(differ) << "the two slices must be told apart";
    auto row_is = [&](const SpriteDesc &slice, int y) {
        for (int c = 0; c < slice.w; c++)
            if (gTestScreen[y * 640 + 428 + c] != slice.pixels[c])
                return false;
        return true;
    };
    // Slices stack upwards from y 414. The bar of the effective men covers the lower part of the
    // bar of the men: slices 0 to 15 are effective, 16 to 33 are men, and the row above, y 380,
    // must show neither.
    for (int i = 0; i < 34; i++)
        EXPECT_TRUE(row_is(i < 16 ? effective : men, 414 - i)) << "slice " << i;
    EXPECT_FALSE(row_is(men, 414 - 34));
    EXPECT_FALSE(row_is(effective, 414 - 34));
    save_screen_png("weapon_purchase_strength");
}

TEST_F(PurchaseScreen, DoneIsDrawnAtRest)
{
    paint(window);
    const SpriteDesc &d = gInGameButtonSprites[25];
    int wrong = 0, seen = 0;
    for (int r = 0; r < d.h; r++)
        for (int c = 0; c < d.w; c++) {
            uint8_t v = d.pixels[r * 640 + c];
            if (!v)
                continue;
            // Counts the visible pixels of the sprite. An empty sprite would otherwise pass with
            // no wrong pixels.
            seen++;
            wrong += gTestScreen[(441 + r) * 640 + 600 + c] != v;
        }
    EXPECT_GT(seen, 0);
    EXPECT_EQ(0, wrong);
    // No keeps the screen as it is.
    gBoxAnswers.push_back(IDNO);
    // Command 0 asks before leaving. The answer had to be queued beforehand because the box takes
    // it during this call.
    purchase_command(window, 0);
    EXPECT_EQ(0, gPurchase.closing);
}

TEST(CommanderValue, BarPoints)
{
    // This test has no fixture, so it sets the leader table itself and must clear it at the end.
    std::vector<LeaderRecord> l(1);
    gLeaderTable = l.data();
    gNumLeaders = 1;
    l[0].leader_org_rating = 50;
    l[0].loyalty = 50;
    l[0].influence = 50;
    l[0].curr_health = 99;
    EXPECT_EQ(500, commander_value_points(0));   // (300 + 200) x 0.1 = 50, x 10
    l[0].curr_health = 0;
    // Health scales the whole value: a commander with health 0 is worth nothing, whatever his
    // ratings.
    EXPECT_EQ(0, commander_value_points(0));
    l[0].curr_health = 99;
    l[0].leader_org_rating = l[0].loyalty = l[0].influence = 99;
    EXPECT_EQ(990, commander_value_points(0));
    // Row 1 lies past the single record, and such a row gives 0 instead of being read.
    EXPECT_EQ(0, commander_value_points(1));
    gLeaderTable = nullptr;
    gNumLeaders = 0;
}

// ---- Reports ----------------------------------------------------------------------

TEST(CampaignResult, LevelFromTheMeanOfTheBattles)
{
    // A mean that falls on a half is rounded away from level 3, the middle one: 1.5 becomes 1 and
    // 2.5 becomes 2, but 3.5 becomes 4 and 4.5 becomes 5. Other means go to the nearest level, as
    // 10 / 3 goes to 3. Without battles the result is level 3.
    struct {
        std::vector<int> levels;
        int expected;
    } cases[] = {{{1, 2}, 1}, {{2, 3}, 2}, {{3, 4}, 4}, {{4, 5}, 5}, {{3, 3, 4}, 3}, {{5}, 5}, {{}, 3}};
    for (auto &c : cases) {
        gNumBattleResults = (int)c.levels.size();
        for (size_t i = 0; i < c.levels.size(); i++)
            gBattleResultLevels[i] = c.levels[i];
        EXPECT_EQ(c.expected, campaign_victory_level());
    }
    gNumBattleResults = 0;
}

TEST(CampaignResult, TheTableOfBattlesAndTotals)
{
    load_message_texts_from_source();
    HumanSide = 0;
    gNumBattleResults = 2;
    snprintf(gBattleResultNames[0], BATTLE_RESULT_NAME_SIZE, "The Ashford Crossing");
    // Level 3 has no text of its own, so this battle's line in the expected report ends right
    // after the tab. Level 1 reads as a major victory.
    gBattleResultLevels[0] = 3;
    snprintf(gBattleResultNames[1], BATTLE_RESULT_NAME_SIZE, "Harrow Mill");
    gBattleResultLevels[1] = 1;
    CampaignKilled[0] = 120;
    CampaignKilled[1] = 340;
    CampaignWounded[0] = 5;
    CampaignWounded[1] = 6;
    CampaignVPs[0] = 7;
    CampaignVPs[1] = 8;
    std::vector<char> text(REPORT_TEXT_SIZE);
    format_campaign_result(text.data(), (int)text.size());
    EXPECT_STREQ("\nBattles Fought\tVictory Level\n"
                 "The Ashford Crossing\t\n"
                 "Harrow Mill\tMajor Victory\n"
                 "\nConfederate Killed\tUnion Killed\n120\t340\n"
                 "\nConfederate Wounded\tUnion Wounded\n5\t6\n"
                 "\nConfederate Victory Points\tUnion Victory Points\n7\t8\n",
                 text.data());
    // A small buffer is cut, never overrun.
    char small[20];
    // Of the 20 bytes one is kept for the terminating zero, which leaves 19 characters.
    format_campaign_result(small, sizeof small);
    EXPECT_EQ(19u, strlen(small));
    // The results and totals are globals, so they go back to zero for the tests that run after
    // this one.
    gNumBattleResults = 0;
    CampaignKilled[0] = CampaignKilled[1] = CampaignWounded[0] = CampaignWounded[1] = 0;
    CampaignVPs[0] = CampaignVPs[1] = 0;
}

TEST(HospitalReport, TheFileJoinedAndAnAbsentFileEmpty)
{
    FILE *f = fopen("hosp_test0.txt", "wt");
    ASSERT_NE(nullptr, f);
    fputs("Hospital news\n\tGen. Avery recovers\n", f);
    fclose(f);
    // The old content must vanish even when the report cannot be read, which the call with the
    // absent file shows.
    char out[64] = "x";
    read_hospital_report("hosp_test0.txt", out, sizeof out);
    EXPECT_STREQ("Hospital news\n\tGen. Avery recovers\n", out);
    char tiny[8];
    // Eight bytes hold seven characters and the terminating zero, so the text is cut inside its
    // first word.
    read_hospital_report("hosp_test0.txt", tiny, sizeof tiny);
    EXPECT_STREQ("Hospita", tiny);
    read_hospital_report("no_such_report.txt", out, sizeof out);
    EXPECT_STREQ("", out);
    remove("hosp_test0.txt");
}

// ---- Reinforcements ---------------------------------------------------------------

class Reinforcements : public ScreenTest {
protected:
    std::vector<UnitDataRecord> units = std::vector<UnitDataRecord>(6);
    void SetUp() override
    {
        ScreenTest::SetUp();
        // Units 0, 1 and 5 are side 0's arrivals of turn 5. The others differ in one point each:
        // unit 2 has turn 0, unit 3 belongs to side 1 and unit 4 comes at turn 7.
        const int side[6] = {0, 0, 0, 1, 0, 0};
        const int turn[6] = {5, 5, 0, 5, 7, 5};
        const int type[6] = {30, 10, 10, 10, 10, 20};
        for (int i = 0; i < 6; i++) {
            units[i].side = side[i];
            units[i].arrival_turn = turn[i];
            units[i].unittype_id = type[i];
            units[i].men = 100 * (i + 1);
            snprintf(units[i].name, sizeof units[i].name, "Unit %d", i);
        }
        gUnitDataTable = units.data();
        gNumUnits = 6;
        CurrentTurn = 3;
    }
    void TearDown() override
    {
        gUnitDataTable = nullptr;
        gNumUnits = 0;
        // A test may have switched to the board battle, so the mode goes back to 1 for the
        // fixtures that follow.
        HexWorldMode = 1;
        NumOfReinfAreas = 0;
        ScreenTest::TearDown();
    }
};

TEST_F(Reinforcements, TheSidesUnitsDueAtTheTurnSortedByType)
{
    ReinfEntry e[6];
    int n = collect_reinforcement_entries(0, 5, e, 6);
    ASSERT_EQ(3, n);
    // Unit types 10, 20 and 30 belong to units 1, 5 and 0, so the order by type differs from the
    // order in the table.
    EXPECT_EQ(1, e[0].unit);
    EXPECT_EQ(5, e[1].unit);
    EXPECT_EQ(0, e[2].unit);
    EXPECT_EQ(0, collect_reinforcement_entries(0, 3, e, 6));
    EXPECT_EQ(1, collect_reinforcement_entries(1, 5, e, 6));
    // The offset counts from the current turn: side 0's last arrival is at turn 7, and 7 - 3 = 4.
    // For side 1 it is 5 - 3 = 2.
    EXPECT_EQ(4, latest_reinforcement_offset(0));
    EXPECT_EQ(2, latest_reinforcement_offset(1));
    gNumUnits = 0;
    // Without any units the offset is 0.
    EXPECT_EQ(0, latest_reinforcement_offset(0));
}

TEST_F(Reinforcements, AHexWorldBattleLeavesTheBoardAreasAlone)
{
    // Board areas left over from another battle: only a board battle draws them.
    NumOfReinfAreas = 1;
    ReinfAreas[0].num_hexes = 2;
    // A hex number is column x 100 + row: 1005 is column 10, row 5. Two hexes of one area must
    // give two squares on the small map.
    ReinfAreas[0].hexes[0] = 1005;
    ReinfAreas[0].hexes[1] = 2010;
    // Turn 3 + 2 is turn 5, at which side 0 has arrivals. The report therefore has rows to draw in
    // both modes, and the map is what differs between them.
    gReinfOffset = 2;
    HexWorldMode = 1;
    memset(gTestScreen, 0, sizeof gTestScreen);
    draw_reinforcement_report(gTestScreen, -1, 0, 0);
    EXPECT_EQ(0, pixels_not(0, 512, 120, 611, 219));
    EXPECT_GT(pixels_not(0, 60, 78, 400, 140), 0);   // the rows of the arrivals
    HexWorldMode = 0;
    memset(gTestScreen, 0, sizeof gTestScreen);
    draw_reinforcement_report(gTestScreen, -1, 0, 0);
    EXPECT_EQ(18, pixels_not(0, 512, 120, 611, 219));   // two 3 by 3 squares
    // The board's overview picture under the squares, its colour 0 not drawn.
    uint8_t *copy = get_overview_picture_copy();
    ASSERT_NE(nullptr, copy);
    // Every seventh pixel is 0 and the rest lie between 80 and 129. None equals the squares'
    // colour 63 or the background 5 used below, so each pixel on the screen can be traced to its
    // source.
    for (int i = 0; i < 100 * 100; i++)
        copy[i] = static_cast<uint8_t>(i % 7 ? 80 + i % 50 : 0);
    memset(gTestScreen, 5, sizeof gTestScreen);
    draw_reinforcement_report(gTestScreen, -1, 0, 0);
    int x, y, map_wrong = 0, square_wrong = 0;
    // Gives the top left corner of the hex's 3 by 3 square, relative to the map, whose own corner
    // is at (512, 120) on the screen.
    hex_to_overview_pixel(1005, &x, &y, 0, 0);
    for (int r = 0; r < 100; r++)
        for (int c = 0; c < 100; c++) {
            uint8_t v = gTestScreen[(120 + r) * 640 + 512 + c];
            bool in_square = c >= x && c <= x + 2 && r >= y && r <= y + 2;
            if (in_square)
                square_wrong += v != 63;
            else if (v != 63)   // not the other hex's square
                map_wrong += v != (copy[r * 100 + c] ? copy[r * 100 + c] : 5);
        }
    EXPECT_EQ(0, square_wrong);
    EXPECT_EQ(0, map_wrong);
    // The picture buffer is shared and stays filled after this test. An empty one draws nothing,
    // which counts such as the 18 pixels above depend on.
    memset(copy, 0, 100 * 100);
    gReinfOffset = 0;
}

// ---- Commander reassignment --------------------------------------------------------

class Reassignment : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        memset(s_unit_data, 0, sizeof s_unit_data);
        memset(leader_db_info, 0, sizeof leader_db_info);
        memset(world_map, 0, sizeof world_map);
        NumOfUnitsOnBoard = 3;
        num_of_leaders_in_db = 4;
        // Leader rows 0 to 3 have the ids 50 to 53. Rows 0 to 2 lead the units of the same number,
        // and row 3 leads none.
        for (int i = 0; i < 4; i++)
            leader_db_info[i].leader_id = 50 + i;
        // Unit 0 carries commander 50, who displaced brigade leader 53.
        leader_db_info[0].corps_commander = 1;
        leader_db_info[0].successor_id = 53;
        for (int u = 0; u < 3; u++) {
            s_unit_data[u].player = 0;
            s_unit_data[u].leader = (int16_t)u;
            s_unit_data[u].leader_id = 50 + u;
            s_unit_data[u].arrival_turn = -1;
            s_unit_data[u].arrival_area = -1;
            // The hex number and the board cell must agree: unit 1 stands at 205, which is
            // world_map[2][5]. A -1 closes the list of units in a cell.
            s_unit_data[u].hexnum = 100 * (u + 1) + 5;
            world_map[u + 1][5].num_units_stacked = 1;
            world_map[u + 1][5].unit_num[0] = (int16_t)u;
            world_map[u + 1][5].unit_num[1] = -1;
        }
        // The list is built from the records above, so it comes last.
        build_commander_list(0);
    }
    void TearDown() override
    {
        NumOfUnitsOnBoard = 0;
        num_of_leaders_in_db = 0;
        ScreenTest::TearDown();
    }
};

TEST_F(Reassignment, TheCommanderMovesAndHisFormerBrigadeGetsItsLeaderBack)
{
    ASSERT_EQ(1, is_commander_unit(0, 0));
    EXPECT_EQ(0, is_commander_unit(0, 1));
    EXPECT_EQ(1, reassign_commander_board(0, 2, 5));   // to unit 1
    // Three leaders change places in one move. The successor 53 (row 3) takes unit 0 and is marked
    // as assigned, commander 50 takes unit 1, and the displaced leader 51 becomes the commander's
    // new successor. The next move can then give unit 1 its leader back.
    EXPECT_EQ(53, s_unit_data[0].leader_id);
    EXPECT_EQ(3, s_unit_data[0].leader);
    EXPECT_EQ(1, leader_db_info[3].assigned);
    EXPECT_EQ(0, leader_db_info[3].successor_id);
    EXPECT_EQ(50, s_unit_data[1].leader_id);
    EXPECT_EQ(0, s_unit_data[1].leader);
    EXPECT_EQ(51, leader_db_info[0].successor_id);
    EXPECT_EQ(-1, leader_db_info[1].successor_id);
    // The selection follows the commander to his new unit.
    EXPECT_EQ(1, gReassignUnit);
    EXPECT_EQ(1, CurrentUnit);
    EXPECT_TRUE(gShownBoxes.empty());
}

TEST_F(Reassignment, ACommanderWithoutSuccessorIsRefused)
{
    // None of these ids belongs to a leader: -1 and 0 are empty values and 99 is not among 50 to
    // 53. Each is refused before anything is moved, as the unchanged records show.
    for (int none : {-1, 0, 99}) {
        // The fixture is set up once for the whole loop, so the boxes of the previous round must
        // go or the count of 1 would fail.
        gShownBoxes.clear();
        leader_db_info[0].successor_id = none;
        EXPECT_EQ(0, reassign_commander_board(0, 2, 5)) << none;
        EXPECT_EQ(50, s_unit_data[0].leader_id);
        EXPECT_EQ(0, s_unit_data[0].leader);
        EXPECT_EQ(51, s_unit_data[1].leader_id);
        EXPECT_EQ(1, s_unit_data[1].leader);
        EXPECT_EQ(none, leader_db_info[0].successor_id);
        ASSERT_EQ(1u, gShownBoxes.size());
        EXPECT_EQ("We have no one to relieve them with, Sir.", gShownBoxes[0].text);
    }
}

TEST_F(Reassignment, TwoCommandersInOneBrigadeAreRefused)
{
    // Leader 51 leads the target unit at column 2, row 5, so the move would bring two commanders
    // together there.
    leader_db_info[1].corps_commander = 1;
    EXPECT_EQ(0, reassign_commander_board(0, 2, 5));
    EXPECT_EQ(50, s_unit_data[0].leader_id);
    ASSERT_EQ(1u, gShownBoxes.size());
    EXPECT_EQ("Two Corps Commanders in one brigade? Sir, please reconsider!", gShownBoxes[0].text);
}

TEST_F(Reassignment, NextWithOneCommanderKeepsItAndSaysSo)
{
    // From -1, no unit, the search finds the first commander. From unit 0 it finds no other,
    // returns 0 and shows a message, once for each direction.
    EXPECT_EQ(1, select_commander_unit(-1, 0, 1));
    EXPECT_EQ(0, gReassignUnit);
    EXPECT_EQ(0, select_commander_unit(0, 0, 1));
    EXPECT_EQ(0, select_commander_unit(0, 0, 0));
    EXPECT_EQ(0, gReassignUnit);
    EXPECT_EQ(2, boxes_with("no one to relieve"));
    // A second commander, on unit 2, is found without building the list again.
    leader_db_info[2].corps_commander = 1;
    EXPECT_EQ(1, select_commander_unit(0, 0, 0));   // backward wraps to the last
    EXPECT_EQ(2, gReassignUnit);
}

TEST_F(Reassignment, ASideWithoutCommandersIsNeverAsked)
{
    offer_commander_reassignment_board(1);
    EXPECT_TRUE(gShownBoxes.empty());
    EXPECT_EQ(nullptr, hwndMyMsgBoxNew);
}

TEST_F(Reassignment, TheBoxLayout)
{
    FontRecord *saved = current_dialog_font;
    // The layout measures the text in the current dialog font, so the test sets a known font and
    // puts the old one back at the end.
    current_dialog_font = gSmallFont;
    ASSERT_EQ(0, layout_msg_box_new("Do what with Corps Commander - X\nAttached to unit Y"));
    EXPECT_EQ(2, gMsgBoxNewLineCount);
    // Both sides of the box are rounded to multiples of 32, and the button width to a multiple of
    // 20.
    EXPECT_EQ(0, gMsgBoxNewWidth % 32);
    EXPECT_EQ(0, gMsgBoxNewHeight % 32);
    EXPECT_STREQ("Done", ButtonInfoNew[0].caption);
    EXPECT_STREQ("Prev", ButtonInfoNew[2].caption);
    EXPECT_GT(ButtonInfoNew[0].x, ButtonInfoNew[1].x);
    EXPECT_EQ(4, ButtonInfoNew[2].flags & 4);
    // Done sits at the right edge with a margin of 10, so its place follows from the box width and
    // its own.
    EXPECT_EQ(gMsgBoxNewWidth - ButtonInfoNew[0].w - 10, ButtonInfoNew[0].x);
    EXPECT_EQ(0, ButtonInfoNew[0].w % 20);
    std::string lines;
    for (int i = 0; i < 19; i++)
        lines += "line\n";
    // Without its last newline the text is exactly 19 lines, the most the box accepts. A twentieth
    // is refused with -1, and the layout made before stays in force.
    lines.pop_back();
    ASSERT_EQ(0, layout_msg_box_new(lines.c_str()));
    EXPECT_EQ(19, gMsgBoxNewLineCount);
    EXPECT_EQ(-1, layout_msg_box_new((lines + "\nmore").c_str()));
    EXPECT_EQ(19, gMsgBoxNewLineCount);   // unchanged
    current_dialog_font = saved;
}

TEST(CommandMap, MarkerOfTypeAndSide)
{
    // The marker is type + 4 x side, where each type outside 0 to 2, negative ones included,
    // counts as 3. Type 5 of side 1 gives 3 + 4 = 7.
    struct {
        int type, side, marker;
    } cases[] = {{0, 0, 0}, {1, 0, 1}, {2, 0, 2}, {3, 0, 3}, {7, 0, 3}, {-1, 0, 3}, {0, 1, 4}, {2, 1, 6}, {5, 1, 7}};
    for (auto &c : cases)
        EXPECT_EQ(c.marker, command_map_marker(c.type, c.side));
}

// ---- Army roster ---------------------------------------------------------------------

class Roster : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        load_message_texts_from_source();
        memset(s_unit_data, 0, sizeof s_unit_data);
        memset(leader_db_info, 0, sizeof leader_db_info);
        HumanSide = 0;
        NumOfUnitsOnBoard = 9;
        num_of_leaders_in_db = 10;
        // Seven infantry units are one more than a page of six, so a second page exists with a
        // single unit on it. Unit 8 belongs to the other side and must not appear.
        for (int u = 0; u < 9; u++) {
            s_unit_data[u].player = u == 8 ? 1 : 0;
            s_unit_data[u].unit_type = u == 7 ? 2 : 0;   // seven infantry of side 0, one battery
            s_unit_data[u].leader = (int16_t)u;
            s_unit_data[u].leader_id = 70 + u;
            leader_db_info[u].leader_id = 70 + u;
            leader_db_info[u].assigned = 1;
            leader_db_info[u].current_health = 90;
        }
        // The one leader not assigned to a unit, and so the one who can step in after a dismissal.
        leader_db_info[9].leader_id = 79;   // free
        leader_db_info[9].current_health = 90;
        roster_reset();
        // Choosing the arm after the reset selects its first unit, on which the tests rely.
        roster_choose_arm(0);
    }
    void TearDown() override
    {
        NumOfUnitsOnBoard = 0;
        num_of_leaders_in_db = 0;
        ScreenTest::TearDown();
    }
};

TEST_F(Roster, ArmsPagesAndTheSelection)
{
    EXPECT_EQ(0, gRoster.selected);
    // An arm without units is refused with a message, and the arm shown before stays.
    EXPECT_EQ(-1, roster_choose_arm(1));   // no cavalry
    EXPECT_EQ(1, boxes_with("You have no units of this type."));
    EXPECT_EQ(0, gRoster.arm);
    roster_page(1);
    // first is the position of the page's first unit: the second page starts at 6, and slot 0 on
    // it is unit 6.
    EXPECT_EQ(6, gRoster.first);
    roster_page(1);   // no third page
    EXPECT_EQ(6, gRoster.first);
    roster_click_slot(0);
    EXPECT_EQ(6, gRoster.selected);
    roster_click_slot(1);   // an empty slot
    EXPECT_EQ(6, gRoster.selected);
    roster_page(-1);
    EXPECT_EQ(0, gRoster.first);
    roster_click_slot(2);
    EXPECT_EQ(2, gRoster.selected);
    roster_click_slot(2);   // the selected one again: the detailed form
    EXPECT_EQ(1, gRoster.detailed);
    roster_click_slot(5);
    EXPECT_EQ(5, gRoster.selected);
    // The battery is unit 7 in the unit table, and selected holds that number, not its position
    // within the arm.
    EXPECT_EQ(0, roster_choose_arm(2));
    EXPECT_EQ(7, gRoster.selected);
}

TEST_F(Roster, LeadersThatMayNotBeDismissedAndOneThatIs)
{
    // Each step removes one obstacle, which shows the order of the checks: corps commander first,
    // then a leader without combat, and the question last.
    leader_db_info[0].corps_commander = 1;
    EXPECT_EQ(0, roster_dismiss_leader());
    EXPECT_EQ(1, boxes_with("Son, only a Minie-ball can dismiss me!"));
    leader_db_info[0].corps_commander = 0;
    EXPECT_EQ(0, roster_dismiss_leader());
    EXPECT_EQ(1, boxes_with("You cannot dismiss a leader who has not been tested in combat."));
    leader_db_info[0].combat_flag = 1;
    gBoxAnswers.push_back(IDNO);
    EXPECT_EQ(0, roster_dismiss_leader());
    // A No leaves the leader in place. With no answer left in the queue the next question is
    // answered with Yes.
    EXPECT_EQ(0, s_unit_data[0].leader);
    EXPECT_EQ(1, roster_dismiss_leader());   // Yes
    EXPECT_EQ(2, boxes_with("Do you wish to dismiss this leader?"));
    // The free leader takes over by row and by id, and the two assigned flags change together, so
    // a leader is never marked free while he leads a unit.
    EXPECT_EQ(9, s_unit_data[0].leader);
    EXPECT_EQ(79, s_unit_data[0].leader_id);
    EXPECT_EQ(1, leader_db_info[9].assigned);
    EXPECT_EQ(0, leader_db_info[0].assigned);
    EXPECT_NE(0u, s_unit_data[0].status & US_ROSTER);
}

TEST_F(Roster, TheScreenDrawsThePageOfTheArm)
{
    ASSERT_TRUE(copy_binary(std::string(VORTREL_GAME_DIR) + "/common/pics/armopart.lbm", pics + "armopart.lbm"));
    for (int u = 0; u < 9; u++) {
        snprintf(s_unit_data[u].name, sizeof s_unit_data[u].name, "%d. Regiment", u + 1);
        s_unit_data[u].men = (int16_t)(300 + 20 * u);
        snprintf(leader_db_info[u].name, sizeof leader_db_info[u].name, "Leader %d", u);
        snprintf(leader_db_info[u].rank_title, sizeof leader_db_info[u].rank_title, "Col.");
    }
    HWND w = open_screen(PHASE_ARMY_ROSTER, &hwndGeneric);
    ASSERT_NE(nullptr, w);
    paint(w);
    // The frame field is 223 by 74 pixels. The threshold of 2000 asks for more than a few letters,
    // without fixing the exact drawing.
    EXPECT_GT(pixels_not(0, 23, 60, 245, 133), 2000);    // the first unit's frame
    // The fourth unit begins at the same height as the first, so a page fills its left half from
    // top to bottom before the right.
    EXPECT_GT(pixels_not(0, 392, 60, 614, 133), 2000);   // the fourth, on the right half
    save_screen_png("army_roster");
    EXPECT_EQ(0, fatal_boxes_shown());
    EXPECT_TRUE(gShownBoxes.empty());
    DestroyWindow(w);
    hwndGeneric = nullptr;
}

// ---- Command tent and command map ------------------------------------------------------

class TentWindows : public ScreenTest {
protected:
    HWND w = nullptr;
    void SetUp() override
    {
        ScreenTest::SetUp();
        load_message_texts_from_source();
        // A window class can be registered once in a process, while SetUp runs for each test, so
        // the flag outlives the fixture.
        static bool registered;
        if (!registered) {
            registered = true;
            WNDCLASSA cls = {};
            cls.lpfnWndProc = command_tent_wnd_proc;
            cls.hInstance = GetModuleHandleA(nullptr);
            cls.lpszClassName = "CommandTentClass";
            RegisterClassA(&cls);
        }
        for (const char *name : {"ccommand.lbm", "ucommand.lbm", "c5color.lbm", "u5color.lbm", "cmdmap.lbm"})
            ASSERT_TRUE(copy_binary(std::string(VORTREL_GAME_DIR) + "/common/pics/" + name, pics + name));
    }
    void TearDown() override
    {
        // A test may have destroyed its window already, which leaves w set but no longer valid.
        if (w && IsWindow(w))
            DestroyWindow(w);
        CurrentPlayer = 0;
        HexWorldMode = 1;
        NumOfUnitsOnBoard = 0;
        ScenarioData = {};
        ScreenTest::TearDown();
    }
    HWND open(int phase)
    {
        // The phase must be set first, because the window procedure already receives its creation
        // messages inside CreateWindowExA.
        CurrentPhase = phase;
        w = CreateWindowExA(0, "CommandTentClass", "", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr,
                            GetModuleHandleA(nullptr), nullptr);
        return w;
    }
};

TEST_F(TentWindows, TheSideToMoveChoosesThePictureAndTheCursorShapes)
{
    for (int side : {0, 1}) {
        CurrentPlayer = side;
        // Set on purpose before opening, so that the 0 below proves that the tent clears it.
        gReportFromCommandTent = 1;
        ASSERT_NE(nullptr, open(PHASE_COMMAND_TENT));
        EXPECT_EQ(0, gReportFromCommandTent);   // cleared by the tent
        EXPECT_EQ(side ? 29 : 21, gScreenCursorShape);
        int hot_spots = 0;
        // Walks the linked list of the tent's controls, so their number and the hover shape of
        // each are checked in one pass.
        for (UiControl *c = gTentControls; c; c = c->next, hot_spots++) {
            EXPECT_EQ(UI_HOT_SPOT, c->type);
            EXPECT_EQ(side ? 30 : 22, c->hover_shape);
        }
        EXPECT_EQ(5, hot_spots);
        ASSERT_NE(nullptr, gTentMessageBarCell);
        paint(w);
        save_screen_png(side ? "command_tent_union" : "command_tent_confederate");
        DestroyWindow(w);
        // DestroyWindow returns after the window procedure has handled the destruction, so the
        // pointers must already be null here and the second side starts afresh.
        EXPECT_EQ(nullptr, gTentMessageBarCell);
        EXPECT_EQ(nullptr, gTentControls);
    }
    tent_command(105);   // "Weapons" does nothing
    EXPECT_EQ(0, gReportFromCommandTent);
}

TEST_F(TentWindows, TheCommandMapMarksTheBoardUnitsOnItsCentredGrid)
{
    HexWorldMode = 0;
    memset(s_unit_data, 0, sizeof s_unit_data);
    memset(world_map, 0, sizeof world_map);
    // A board of 40 by 30, smaller than the full grid of 64 by 60, so the markers must be shifted
    // to the middle.
    ScenarioData.x_hex = 40;
    ScenarioData.y_hex = 30;
    NumOfUnitsOnBoard = 3;
    struct {
        int col, row, type, side;
    } units[] = {{2, 3, 0, 0}, {5, 3, 2, 1}, {39, 29, 1, 1}};
    for (int u = 0; u < 3; u++) {
        s_unit_data[u].unit_type = (int8_t)units[u].type;
        s_unit_data[u].player = (int8_t)units[u].side;
        // Each unit stands alone in its cell, with -1 closing the list. The third is in the last
        // column and row of the board.
        BoardHexCell &c = world_map[units[u].col][units[u].row];
        c.num_units_stacked = 1;
        c.unit_num[0] = (int16_t)u;
        c.unit_num[1] = -1;
    }
    ASSERT_NE(nullptr, open(981));
    memset(gTestScreen, 0, sizeof gTestScreen);
    draw_command_map_markers(gTestScreen);
    // Cells are 10 by 8 pixels. Half of the unused columns and rows goes before the board: x0 = 24
    // x 10 / 2 = 120, y0 = 30 x 8 / 2 - 20 = 100.
    int x0 = (64 - 40) * 10 / 2, y0 = (60 - 30) * 8 / 2 - 20;
    EXPECT_GT(pixels_not(0, x0 + 20, y0 + 24, x0 + 29, y0 + 31), 0);          // even column
    EXPECT_GT(pixels_not(0, x0 + 50, y0 + 20, x0 + 59, y0 + 27), 0);          // odd column, 4 higher
    // Column 5 is odd, so its marker sits at 20 to 27 and not at 24 to 31. The last four rows of
    // the unshifted cell must stay empty.
    EXPECT_EQ(0, pixels_not(0, x0 + 50, y0 + 28, x0 + 59, y0 + 31));
    // Column 39, row 29: x is 390, and y is 29 x 8 - 4 = 228.
    EXPECT_GT(pixels_not(0, x0 + 390, y0 + 228, x0 + 399, y0 + 235), 0);
    paint(w);
    save_screen_png("command_map_board");
    // No rows: nothing drawn.
    ScenarioData.y_hex = 0;
    memset(gTestScreen, 0, sizeof gTestScreen);
    draw_command_map_markers(gTestScreen);
    EXPECT_EQ(0, pixels_not(0, 0, 0, 639, 479));
}

TEST_F(Reinforcements, TheReportScreenWithItsPicture)
{
    copy_binary(std::string(VORTREL_GAME_DIR) + "/common/pics/reinfrpt.lbm", pics + "reinfrpt.lbm");
    if (!gNumInGameButtons)
        load_in_game_button_sprites();
    std::vector<UnitTypeRecord> types(3);
    const char *names[3] = {"Infantry", "Cavalry", "Artillery"};
    for (int i = 0; i < 3; i++) {
        // The ids 10, 20 and 30 are those of the fixture's units, so each row of the report finds
        // its type name.
        types[i].id = 10 * (i + 1);
        snprintf(types[i].name, sizeof types[i].name, "%s", names[i]);
    }
    gUnitTypeTable = types.data();
    gNumUnitTypes = 3;
    // A long name in a row that is shown, to see how it fits its column in the saved picture.
    snprintf(units[1].name, sizeof units[1].name, "%s", "The Second Brigade of the Valley Division");
    gReinfOffset = 2;
    CurrentPlayer = 0;
    HWND w = open_screen(989);
    ASSERT_NE(nullptr, w);
    paint(w);
    // The first row starts below the column heads.
    int head = get_font_height(gReinforcementFont);
    // The heads start at y 64 and the first row at 80, so the head font may be at most 16 pixels
    // high.
    EXPECT_LE(64 + head, 80);
    save_screen_png("reinforcement_report");
    DestroyWindow(w);
    gUnitTypeTable = nullptr;
    gNumUnitTypes = 0;
    gReinfOffset = 0;
}

// Twenty units of side 0 due at turn 4, named "Column 0" to "Column 19".
static std::vector<UnitDataRecord> twenty_arrivals()
{
    std::vector<UnitDataRecord> many(20);
    // All have the same type, so the order by type leaves the numbers in the names as the way to
    // tell which row is shown.
    for (int i = 0; i < 20; i++) {
        many[i].side = 0;
        many[i].arrival_turn = 4;
        many[i].unittype_id = 10;
        snprintf(many[i].name, sizeof many[i].name, "Column %d", i);
    }
    return many;
}

TEST_F(Reinforcements, PagesOfEighteen)
{
    std::vector<UnitDataRecord> many = twenty_arrivals();
    // Replaces the fixture's table for this test. Turn 4 is reached with an offset of 1 from turn
    // 3.
    gUnitDataTable = many.data();
    gNumUnits = 20;
    gReinfOffset = 1;
    draw_reinforcement_report(gTestScreen, -1, 0, 0);
    EXPECT_EQ(0, gReinfFirstShown);
    // The last row is inclusive: 0 to 17 are 18 rows, and two arrivals remain for the next page.
    EXPECT_EQ(17, gReinfLastShown);
    EXPECT_EQ(1, gReinfMorePages);
    // The second argument carries the button: 870 turns forward and 869 back. At either end the
    // page number stays as it is.
    draw_reinforcement_report(gTestScreen, 870, 0, 0);
    EXPECT_EQ(18, gReinfFirstShown);
    EXPECT_EQ(19, gReinfLastShown);
    EXPECT_EQ(1, gReinfPage);
    draw_reinforcement_report(gTestScreen, 0, 0, 0);   // the same page
    EXPECT_EQ(18, gReinfFirstShown);
    draw_reinforcement_report(gTestScreen, 870, 0, 0);   // nothing after it
    EXPECT_EQ(1, gReinfPage);
    draw_reinforcement_report(gTestScreen, 869, 0, 0);
    EXPECT_EQ(0, gReinfFirstShown);
    EXPECT_EQ(0, gReinfPage);
    draw_reinforcement_report(gTestScreen, 869, 0, 0);   // nothing before it
    EXPECT_EQ(0, gReinfPage);
    gReinfOffset = 0;
}

// Pixels of in-game button sprite that differ at (x, y) on the screen
// (its colour 0 transparent).
static int in_game_button_mismatches(int sprite, int x, int y, int *seen)
{
    // Sprites point into a sheet 640 pixels wide, so a row advances by 640 and not by the sprite's
    // own width.
    const SpriteDesc &d = gInGameButtonSprites[sprite];
    int wrong = 0;
    *seen = 0;
    for (int r = 0; r < d.h; r++)
        for (int c = 0; c < d.w; c++) {
            uint8_t v = d.pixels[r * 640 + c];
            if (!v)
                continue;
            ++*seen;
            wrong += gTestScreen[(y + r) * 640 + x + c] != v;
        }
    return wrong;
}

TEST_F(Reinforcements, ThePageArrowsMoveThePageAndKeepItAtEitherEnd)
{
    copy_binary(std::string(VORTREL_GAME_DIR) + "/common/pics/reinfrpt.lbm", pics + "reinfrpt.lbm");
    if (!gNumInGameButtons)
        load_in_game_button_sprites();
    std::vector<UnitDataRecord> many = twenty_arrivals();
    gUnitDataTable = many.data();
    gReinfOffset = 1;
    CurrentPlayer = 0;
    // The distance between two rows of the report, used to find the second row.
    const int step = get_font_height(gReportFont) + 5;
    // Exactly 18 arrivals fill one page; 20 need a second.
    struct Case {
        int units, click_x, click_y;
        const char *first_row, *second_row;
    } cases[] = {
        {18, 40, 360, "Column 0", "Column 1"},     // next: no further entry, the first page stays
        {18, 40, 50, "Column 0", "Column 1"},      // previous on the first page
        {20, 40, 360, "Column 18", "Column 19"},   // next
        {20, 40, 50, "Column 0", "Column 1"},      // and back
    };
    HWND w = nullptr;
    int last_units = -1;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.first_row) + " after a click at y " + std::to_string(c.click_y));
        // Cases with the same number of units share one window, so the page reached by one click
        // is where the next starts: the third case turns to page two and the fourth comes back
        // from there. A new number needs a newly opened report.
        if (c.units != last_units) {
            if (w)
                DestroyWindow(w);
            gNumUnits = c.units;
            w = open_screen(989);
            ASSERT_NE(nullptr, w);
            // Removes whatever areas are registered, so each click meets exactly the two page
            // arrows added here.
            clear_mouse_click_areas();
            add_mouse_click_area(869, 36, 48, 59, 84, 1, 0, w);
            add_mouse_click_area(870, 36, 356, 59, 392, 1, 0, w);
            paint(w);
            last_units = c.units;
        }
        // SendMessageA returns after the click has been handled, so the paint that follows already
        // shows the new page.
        SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, at(c.click_x, c.click_y));
        paint(w);
        int set;
        // Both rows are needed. As text, "Column 1" is also the beginning of "Column 19", so the
        // first row is what tells page one from page two.
        EXPECT_EQ(0, text_mismatches(c.first_row, gReportFont, 190, 80, &set));
        EXPECT_GT(set, 0);
        EXPECT_EQ(0, text_mismatches(c.second_row, gReportFont, 190, 80 + step, &set));
        EXPECT_GT(set, 0);
        // Both page arrows at rest, as the sheet's cells.
        EXPECT_EQ(0, in_game_button_mismatches(26, 36, 48, &set));
        EXPECT_GT(set, 0);
        EXPECT_EQ(0, in_game_button_mismatches(28, 36, 356, &set));
        EXPECT_GT(set, 0);
    }
    save_screen_png("reinforcement_pages");
    DestroyWindow(w);
    clear_mouse_click_areas();
    gReinfOffset = 0;
}

class ReportPages : public ScreenTest {};

TEST_F(ReportPages, AReportPageScrollsOnlyWhileLinesRemain)
{
    ReportPage page = {};
    open_report_page(&page, 0);
    ASSERT_NE(nullptr, page.text);
    snprintf(page.text, REPORT_TEXT_SIZE, "one\ntwo\n");
    // Settling counts the lines of the text and then enables or disables control 1 (up) and
    // control 2 (down), so it must follow each change of the text.
    settle_report_page(&page);
    EXPECT_EQ(0, find_ui_control(page.controls, 1)->enabled);
    EXPECT_EQ(0, find_ui_control(page.controls, 2)->enabled);
    std::string lines;
    int shown = report_page_lines_shown();
    // Two lines more than fit, so scrolling down is possible but soon ends.
    for (int i = 0; i < shown + 2; i++)
        lines += "line " + std::to_string(i) + "\n";
    snprintf(page.text, REPORT_TEXT_SIZE, "%s", lines.c_str());
    settle_report_page(&page);
    ASSERT_GE(page.total_lines, shown + 2);
    EXPECT_EQ(0, find_ui_control(page.controls, 1)->enabled);
    EXPECT_EQ(1, find_ui_control(page.controls, 2)->enabled);
    HWND none = nullptr;
    // Ten steps are more than the text allows. The first line stops where the last page is full,
    // and the down control goes off. A null window is accepted here.
    for (int i = 0; i < 10; i++)
        scroll_report_page(&page, none, 2);
    EXPECT_EQ(page.total_lines - shown, page.first_line);
    EXPECT_EQ(1, find_ui_control(page.controls, 1)->enabled);
    EXPECT_EQ(0, find_ui_control(page.controls, 2)->enabled);
    scroll_report_page(&page, none, 1);
    EXPECT_EQ(page.total_lines - shown - 1, page.first_line);
    // Closing also clears the pointers, so a page already closed can be recognised.
    close_report_page(&page);
    EXPECT_EQ(nullptr, page.text);
    EXPECT_EQ(nullptr, page.controls);
}

TEST_F(Purchase, HintsFollowTheScreensState)
{
    int saved = CurrentPhase;
    CurrentPhase = PHASE_WEAPON_PURCHASE;
    // Position 1 of the fixture's three-weapon list. Slot 3 is empty, so its hint 3269 is
    // suppressed with -1.
    gPurchase.weapon = 1;
    EXPECT_EQ(3268, filter_hint_id(3268));   // slot 2 holds a weapon
    EXPECT_EQ(-1, filter_hint_id(3269));
    EXPECT_EQ(-1, filter_hint_id(2050));     // one page only
    EXPECT_EQ(-1, filter_hint_id(2051));
    EXPECT_EQ(3260, filter_hint_id(3260));
    EXPECT_EQ(-1, filter_hint_id(3279));     // no delta table: no dismissal
    EXPECT_EQ(-1, filter_hint_id(1024));
    EXPECT_EQ(2071, filter_hint_id(2071));
    // The hint of a filter button depends on the state: while the infantry filter is on, its
    // button offers to lift it. The button of another arm keeps its usual hint.
    purchase_arm_filter(1);
    EXPECT_EQ(3278, filter_hint_id(2071));   // the active filter's button
    EXPECT_STREQ("Purchase Weapons for All Unit Types", hint_text_for(filter_hint_id(2071)));
    EXPECT_EQ(2073, filter_hint_id(2073));
    // The same hint id obeys a different rule in another phase: in the reinforcement report it
    // depends on gReinfMorePages and no longer on the weapon list.
    CurrentPhase = PHASE_REINF_REPORT;
    gReinfMorePages = 0;
    EXPECT_EQ(-1, filter_hint_id(2050));
    gReinfMorePages = 1;
    EXPECT_EQ(2050, filter_hint_id(2050));
    gReinfMorePages = 0;
    CurrentPhase = saved;
}
