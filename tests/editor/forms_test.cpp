// The editor dialogs' checks on "Confirm": order and limits, name clashes,
// ids, pools, victory points, labels, modifiers and the map size.
#include <gtest/gtest.h>

#include <initializer_list>

#include <cstring>
#include <string>
#include <vector>

#include "data/battle_info.h"
#include "data/text_tables.h"
#include "data/turn_time.h"
#include "data/unit_tables.h"
#include "data/world_grid.h"
#include "editor/editor_context.h"
#include "editor/editor_forms.h"
#include "editor/leader_ids.h"
#include "editor/order_of_battle.h"
#include "editor/placing_state.h"
#include "editor/world_cells.h"
#include "shell/errors.h"
#include "shell/game_state.h"
#include "shell/unit_sprites.h"

namespace {

// Drives the editor's form checks and stores without opening a dialog: tests fill in form texts,
// call the check or store function, and compare its result, the global tables and the messages
// shown. Message boxes go through gMessageBoxHook to record_box, which collects them in gBoxes, so
// a refusal with a message can be told from a silent one. SetUp builds small rule tables and
// empties the organisation, leader and unit tables before adding two leaders. The organisation
// store takes its target from globals such as gCreateUnit, gEditLevel and gEditOrg, so these must
// be set before it is called.
std::vector<std::string> gBoxes;
int record_box(const char *text, const char *caption, unsigned)
{
    // Caption and text are joined with a colon, so a test can match the whole box in one string.
    // The answer is IDOK, as if the user had closed the box.
    gBoxes.push_back(std::string(caption) + ": " + text);
    return IDOK;
}

UnitTypeRecord gTypes[2];
WeaponRecord gWeapons[2];
BranchRecord gBranches[1];
RankRecord gRanks[9];

class Forms : public ::testing::Test {
protected:
    void SetUp() override
    {
        gBoxes.clear();
        gMessageBoxHook = record_box;
        memset(gTypes, 0, sizeof gTypes);
        memset(gWeapons, 0, sizeof gWeapons);
        memset(gBranches, 0, sizeof gBranches);
        memset(gRanks, 0, sizeof gRanks);
        gTypes[0].id = 1, strcpy(gTypes[0].name, "Infantry"), gTypes[0].unit_class = 1, gTypes[0].stacking_class = 1;
        gTypes[1].id = 2, strcpy(gTypes[1].name, "Guns"), gTypes[1].unit_class = 7, gTypes[1].stacking_class = 2;
        // The full supply of 10 is the base of the supply limit in BrigadeFieldLimits: with this
        // weapon 12 is accepted and 13 refused.
        gWeapons[0].id = 1, gWeapons[0].value_2 = 1, strcpy(gWeapons[0].name, "Rifle"), gWeapons[0].full_supply = 10;
        gWeapons[1].id = 2, gWeapons[1].value_2 = 2, strcpy(gWeapons[1].name, "Napoleon"), gWeapons[1].full_supply = 5;
        gBranches[0].id = 1, strcpy(gBranches[0].name, "Infantry");
        for (int r = 0; r < 9; r++)
            gRanks[r].id = r + 1;
        gUnitTypeTable = gTypes, gNumUnitTypes = 2;
        gWeaponTable = gWeapons, gNumWeapons = 2;
        gBranchTable = gBranches, gNumBranches = 1;
        gRankTable = gRanks, gNumRanks = 9;
        // Room for four records in each table. NewOrganisationsAndNameClashes depends on it, as
        // its fifth organisation must be refused; tests that need more allocate again.
        alloc_org_table(4);
        alloc_leader_table(4);
        alloc_unit_table(4);
        gNumOrgs = gNumLeaders = gNumUnits = 0;
        // The highest ids start from 0, so the first organisation made for a side gets id 1.
        gMaxOrgId[0] = gMaxOrgId[1] = gMaxLeaderId[0] = gMaxLeaderId[1] = 0;
        gMapDesc.xsize = gMapDesc.ysize = 30;
        init_world_cells();
        gNumLabels = 0;
        gEditSide = 0;
        gEditCorps = gEditDivision = gEditBrigade = NO_NOTHING;
        // These two land at index 0 and 1. form() picks index 0, and the ids 10 and 11 make 12 the
        // next one for this side.
        add_leader("Hale", 0, 10);
        add_leader("Orme", 0, 11);
    }
    // The hook is a global that outlives the fixture, so it is cleared for whatever runs next.
    void TearDown() override { gMessageBoxHook = nullptr; }

    static int add_leader(const char *name, int side, int id)
    {
        LeaderRecord l;
        memset(&l, 0, sizeof l);
        strcpy(l.name, name);
        l.side = side;
        l.leader_id = id;
        // NO_NOTHING marks a leader who commands no organisation; the 0 left by memset would not.
        l.leader_org_id = NO_NOTHING;
        return append_leader(&l);
    }
    // A form that passes the checks at brigade level: 400 men are within the 500 of orig men, and
    // supply 12 is the highest that weapon 0 allows. Tests take a copy and spoil or replace single
    // fields.
    static BrigadeForm form(const char *name)
    {
        BrigadeForm f;
        memset(&f, 0, sizeof f);
        f.type_index = 0, f.weapon_index = 0, f.leader_index = 0;
        strcpy(f.name, name);
        strcpy(f.command_name, "I Corps");
        strcpy(f.men, "400"), strcpy(f.orig_men, "500"), strcpy(f.organization, "50");
        strcpy(f.health, "60"), strcpy(f.quality, "70"), strcpy(f.experience, "40");
        strcpy(f.supply, "12"), strcpy(f.turn, "0");
        return f;
    }
    // Sets the globals for a new entry and stores the form. The parents are indexes into
    // gOrgTable, not organisation ids, and after a success gEditOrg is the index of the new
    // record. The helper leaves gEditBrigade alone, so a test that makes a regiment sets it first.
    static int create(int level, const BrigadeForm &f, int corps = NO_NOTHING, int division = NO_NOTHING)
    {
        gCreateUnit = 1;
        gEditLevel = level;
        gEditCorps = corps;
        gEditDivision = division;
        return store_brigade_form(&f);
    }
};

TEST_F(Forms, BrigadeFieldLimits)
{
    // The field number picks the text to spoil: 0 men, 1 turn, 2 supply, 3 organization, 4 name.
    // Level 2 is a brigade and 3 a regiment. A regiment gets by with 0 men or an organization that
    // is not a number, but men above orig men, turn 100 and a blank name are refused at both
    // levels.
    struct Case { const char *what; char BrigadeForm::*unused; int field; const char *value; int level; int ok; } cases[] = {
        {"men above orig", nullptr, 0, "501", 2, 0},
        {"men above orig at regiment level", nullptr, 0, "501", 3, 0},
        {"men 0", nullptr, 0, "0", 2, 0},
        {"men 0 at regiment level", nullptr, 0, "0", 3, 1},
        {"turn 100", nullptr, 1, "100", 2, 0},
        {"turn 100 at regiment level", nullptr, 1, "100", 3, 0},
        {"turn 0", nullptr, 1, "0", 2, 1},
        {"turn 99", nullptr, 1, "99", 2, 1},
        {"supply weapon + 2", nullptr, 2, "12", 2, 1},
        {"supply weapon + 3", nullptr, 2, "13", 2, 0},
        {"supply 0", nullptr, 2, "0", 2, 0},
        {"org 100", nullptr, 3, "100", 2, 0},
        {"org 99", nullptr, 3, "99", 2, 1},
        {"org not a number", nullptr, 3, "5x", 2, 0},
        {"org not a number at regiment level", nullptr, 3, "5x", 3, 1},
        {"blank name", nullptr, 4, "   ", 2, 0},
        {"blank name at regiment level", nullptr, 4, "   ", 3, 0},
    };
    for (const Case &c : cases) {
        BrigadeForm f = form("1st Brigade");
        char *target = c.field == 0 ? f.men : c.field == 1 ? f.turn : c.field == 2 ? f.supply
                     : c.field == 3 ? f.organization : f.name;
        strcpy(target, c.value);
        OrgRecord o;
        memset(&o, 0, sizeof o);
        // record_box only appends, so the list is emptied for each row; otherwise the size below
        // would count earlier refusals too.
        gBoxes.clear();
        EXPECT_EQ(check_brigade_form(&f, c.level, &o), c.ok) << c.what;
        // A refusal says why; an accepted form shows nothing.
        EXPECT_EQ(gBoxes.size(), c.ok ? 0u : 1u) << c.what;
    }
    // Each row spoils one field and gives words the refusal must contain. Leader index -1 means
    // none chosen, type index 5 lies past the two types in the table, and a command structure of
    // one space counts as blank. The rows run at level 3, so these fields are required even for a
    // regiment.
    struct Why { const char *what; void (*spoil)(BrigadeForm *); const char *says; } whys[] = {
        {"no leader", [](BrigadeForm *f) { f->leader_index = -1; }, "leader"},
        {"no unit type", [](BrigadeForm *f) { f->type_index = 5; }, "unit type"},
        {"no command structure", [](BrigadeForm *f) { strcpy(f->command_name, " "); }, "Command Structure"},
        {"men above orig", [](BrigadeForm *f) { strcpy(f->men, "501"); }, "Orig Men"},
    };
    for (const Why &w : whys) {
        BrigadeForm f = form("1st Brigade");
        w.spoil(&f);
        OrgRecord o{};
        gBoxes.clear();
        EXPECT_EQ(check_brigade_form(&f, 3, &o), 0) << w.what;
        ASSERT_EQ(gBoxes.size(), 1u) << w.what;
        EXPECT_NE(gBoxes[0].find(w.says), std::string::npos) << gBoxes[0];
    }
}

TEST_F(Forms, NewOrganisationsAndNameClashes)
{
    ASSERT_EQ(create(0, form("I Corps")), 1);
    int corps = gEditOrg;
    const OrgRecord &c = gOrgTable[corps];
    EXPECT_EQ(c.org_id, 1);
    // corps_id and division_id hold organisation ids, whereas create takes table indexes. A corps
    // names itself as its corps and has no division.
    EXPECT_EQ(c.corps_id, c.org_id);
    EXPECT_EQ(c.division_id, NO_NOTHING);
    EXPECT_EQ(c.morale, 90);
    for (int k = 0; k < 4; k++)
        EXPECT_EQ(c.pool_leader_id[k], NO_NOTHING);
    ASSERT_EQ(create(1, form("1st Division"), corps), 1);
    int d1 = gEditOrg;
    BrigadeForm second = form("2nd Division");
    second.leader_index = 1;
    ASSERT_EQ(create(1, second, corps), 1);
    int d2 = gEditOrg;
    // Ids run on across the levels of a side: the corps has 1, the first division 2 and this one
    // 3.
    EXPECT_EQ(gOrgTable[d2].org_id, 3);
    EXPECT_EQ(gOrgTable[d2].corps_id, gOrgTable[corps].org_id);
    ASSERT_EQ(create(2, form("Iron Brigade"), corps, d1), 1);
    EXPECT_EQ(gNumOrgs, 4);
    // The name is free in this division, as the same call shows once the table is larger. Here the
    // fifth record fails on the table's four places alone.
    EXPECT_EQ(create(2, form("Iron Brigade"), corps, d2), 0) << "the table is full";
    EXPECT_NE(gBoxes.back().find("no room"), std::string::npos) << gBoxes.back();
    gBoxes.clear();
    // The records are copied out before the new allocation, then put back and counted again, so
    // the test does not depend on anything surviving alloc_org_table.
    std::vector<OrgRecord> kept(gOrgTable, gOrgTable + 4);
    alloc_org_table(8);
    std::copy(kept.begin(), kept.end(), gOrgTable);
    gNumOrgs = 4;
    EXPECT_EQ(create(2, form("Iron Brigade"), corps, d2), 1) << "another division";
    EXPECT_TRUE(gBoxes.empty());
    // Five of the eight places are taken, so there is room; what stops this one is the Iron
    // Brigade already under the first division. Names must differ only within the same parent.
    EXPECT_EQ(create(2, form("Iron Brigade"), corps, d1), 0) << "same division";
    ASSERT_FALSE(gBoxes.empty());
    EXPECT_EQ(gBoxes.back(), "error: There is a unit with the same name in the current organization.");
}

TEST_F(Forms, UnitIdsRefusedWhenTheBlockIsFull)
{
    // One place more than the thousand units need, so the refusal below comes from used-up ids and
    // not from a full table.
    alloc_unit_table(1001);
    gNumUnits = 0;
    for (int i = 0; i < 1000; i++) {
        UnitDataRecord u{};
        u.side = 1;
        // Side 1 draws its ids from 2000 upwards. Index and id run together, from 2000 at index 0
        // to 2999 at index 999, which uses up the block.
        ASSERT_EQ(assign_new_unit_id(&u), 2000 + i);
        ASSERT_EQ(append_unit(&u), i);
    }
    UnitDataRecord u{};
    u.side = 1;
    EXPECT_EQ(assign_new_unit_id(&u), -1);
    ASSERT_EQ(gBoxes.size(), 1u);
    u.side = 0;
    EXPECT_EQ(assign_new_unit_id(&u), 1000) << "the other side's block is free";
    // With the highest id already at MAX_RECORD_ID there is no next one. The failure values
    // differ: organisations report 0, units -1.
    gMaxOrgId[0] = MAX_RECORD_ID;
    OrgRecord o{};
    EXPECT_EQ(assign_new_org_id(&o), 0);
}

TEST_F(Forms, Leaders)
{
    LeaderForm f;
    memset(&f, 0, sizeof f);
    // Index 8 is the last of the nine ranks; index 9 is among the refused rows below.
    f.side = 0, f.branch_index = 0, f.rank_index = 8;
    strcpy(f.name, "Carrow");
    strcpy(f.influence, "10"), strcpy(f.organization, "20"), strcpy(f.loyalty, "30"), strcpy(f.health, "50");
    gCreateLeader = 1;
    ASSERT_EQ(store_leader_form(&f), 1);
    const LeaderRecord &l = gLeaderTable[gEditLeader];
    EXPECT_EQ(l.leader_id, 12) << "one above the side's highest";
    // The form has one health text, and a new leader gets it both as his rating and as his current
    // health.
    EXPECT_EQ(l.health_rating, 50);
    EXPECT_EQ(l.curr_health, 50);
    EXPECT_EQ(l.leader_org_id, NO_NOTHING);
    EXPECT_TRUE(gBoxes.empty());

    LeaderForm union_side = f;
    union_side.side = 1;
    ASSERT_EQ(store_leader_form(&union_side), 1) << "the same name on the other side";
    // Side 1 had no leader so far, so its numbering starts at 1 whatever side 0 has reached.
    EXPECT_EQ(gLeaderTable[gEditLeader].leader_id, 1);
    EXPECT_EQ(gNumLeaders, 4);

    // Drops the side 1 leader from the end of the table. This frees the fourth and last place, so
    // the next refusal can only come from the Carrow already on side 0.
    gNumLeaders = 3;
    EXPECT_EQ(store_leader_form(&f), 0);
    ASSERT_EQ(gBoxes.size(), 1u);
    EXPECT_EQ(gBoxes[0], "error: There is a leader with the same name already.");
    gBoxes.clear();
    // A blank name, a health of 0, 100 or no number, and a rank past the table. Unlike the name
    // clash above, these are refused silently. Dunn is a new name, so only the field under test
    // can be the cause.
    struct Case { const char *name; const char *health; int rank; } bad[] = {
        {"   ", "50", 8}, {"Dunn", "0", 8}, {"Dunn", "100", 8}, {"Dunn", "x", 8}, {"Dunn", "50", 9},
    };
    for (const Case &c : bad) {
        LeaderForm g = f;
        strcpy(g.name, c.name);
        strcpy(g.health, c.health);
        g.rank_index = c.rank;
        EXPECT_EQ(store_leader_form(&g), 0) << c.name << " " << c.health;
    }
    EXPECT_TRUE(gBoxes.empty()) << "refused without a message";
    EXPECT_EQ(gNumLeaders, 3);

    // Portraits wrap at both ends, and the last one depends on the side: 45 for side 0 and 46 for
    // side 1. Stepping forward from 45 therefore gives 0 on side 0 but 46 on side 1.
    struct Step { int from, side, step, to; } steps[] = {
        {0, 0, -1, 45}, {45, 0, 1, 0}, {0, 1, -1, 46}, {46, 1, 1, 0}, {45, 1, 1, 46}, {3, 0, 1, 4},
    };
    for (const Step &s : steps)
        EXPECT_EQ(step_leader_portrait(s.from, s.side, s.step), s.to);
}

TEST_F(Forms, ReplacementPool)
{
    ASSERT_EQ(create(0, form("I Corps")), 1);
    int o = gEditOrg;
    // The pool holds four leaders, so overfilling it takes five, more than SetUp's table has room
    // for. The new leaders get index 0 to 4 and ids 20 to 24.
    gNumLeaders = 0;
    alloc_leader_table(6);
    gNumLeaders = 0;
    const char *names[] = {"A", "B", "C", "D", "E"};
    for (int i = 0; i < 5; i++)
        add_leader(names[i], 0, 20 + i);
    for (int i = 0; i < 4; i++)
        ASSERT_EQ(add_leader_to_pool(nullptr, i, o), 1);
    EXPECT_EQ(add_leader_to_pool(nullptr, 4, o), 0);
    ASSERT_EQ(gBoxes.size(), 1u);
    EXPECT_EQ(gBoxes[0], "Error: Maximum numbers of leaders already in pool.");
    // Leader 4 was just refused, so he is not in the pool, and taking him out must fail with a
    // message of its own.
    EXPECT_EQ(remove_leader_from_pool(nullptr, 4, o), 0);
    EXPECT_EQ(gBoxes.back(), "Error: Selected Leader not found in pool.");
    ASSERT_EQ(remove_leader_from_pool(nullptr, 1, o), 1);
    // Removing a leader leaves a gap in his slot instead of closing up the rest. The next one
    // added fills that gap: leader 4, with id 24, takes slot 1 where id 21 was. The calls take
    // table indexes, while the slots hold leader ids.
    EXPECT_EQ(gOrgTable[o].pool_leader_id[1], NO_NOTHING);
    ASSERT_EQ(add_leader_to_pool(nullptr, 4, o), 1);
    EXPECT_EQ(gOrgTable[o].pool_leader_id[1], 24);
}

TEST_F(Forms, VictoryPointsAndSupplySources)
{
    // The hex starts as a supply source of side 0, so that the first store has a flag to clear.
    WorldHexCell &c = gWorld[3][3];
    c.owner_side = 1;
    c.supply_source[0] = 1;
    store_vp_form(&c, "25", "x7", 1, 0);
    EXPECT_EQ(c.vp_value[0], 25);
    EXPECT_EQ(c.vp_value[1], 0) << "not a number counts 0";
    EXPECT_EQ(c.supply_source[0], 0) << "editing points clears the supply flags";
    // A hex can be a supply source without being worth points: both values are 0 here, and side
    // 1's flag is set while side 0's stays clear.
    store_vp_form(&c, "0", "0", 1, 1);
    EXPECT_EQ(c.supply_source[1], 1);
    EXPECT_EQ(c.supply_source[0], 0);
    // Points are put back first, so that clear_vp_hex has both a value and a supply flag to
    // remove.
    c.vp_value[0] = 9;
    ASSERT_EQ(clear_vp_hex(3, 3), 1);
    EXPECT_EQ(c.vp_value[0], 0);
    EXPECT_EQ(c.supply_source[1], 0);
    EXPECT_EQ(c.owner_side, 1) << "the owner stays";
}

TEST_F(Forms, Labels)
{
    ASSERT_EQ(store_map_label_text(4, 4, ""), 1);
    EXPECT_EQ(gNumLabels, 1);
    // Label ids start at 1000. The hex keeps the id and not the place in gMapLabels, which is 0
    // for this label.
    EXPECT_EQ(gWorld[4][4].label_id, 1000);
    EXPECT_STREQ(gMapLabels[0].text, "");
    ASSERT_EQ(store_map_label_text(4, 4, "Mill"), 1);
    EXPECT_EQ(gNumLabels, 1) << "the hex's label changes";
    EXPECT_STREQ(gMapLabels[0].text, "Mill");
    ASSERT_EQ(delete_map_label(4, 4), 1);
    EXPECT_EQ(gNumLabels, 0);
    // A hex without a label has nothing to delete, and the call reports 0.
    EXPECT_EQ(delete_map_label(4, 4), 0);
    ASSERT_EQ(store_map_label_text(5, 5, "Ford"), 1);
    EXPECT_EQ(gWorld[5][5].label_id, 1000) << "the freed id again";

    // Fills the table directly. Ford holds id 1000 and these take 1001 to 1999, so the count
    // reaches 1 + 999 = 1000, which is MAX_MAP_LABELS.
    for (int i = 0; i < 999; i++) {
        gMapLabels[gNumLabels].id = 1001 + i;
        gNumLabels++;
    }
    ASSERT_EQ(gNumLabels, MAX_MAP_LABELS);
    EXPECT_EQ(store_map_label_text(6, 6, "One more"), 0);
    EXPECT_EQ(gNumLabels, MAX_MAP_LABELS);
    // A refused label must leave the hex untouched, or the hex would carry an id that no label
    // has.
    EXPECT_EQ(gWorld[6][6].label_id, NO_NOTHING);
    ASSERT_EQ(gBoxes.size(), 1u);
    int id = 0;
    // Numbers the labels 1000 to 1999 in table order, so that each id of the range is in use once
    // and new_label_id has none left to give.
    for (int i = 0; i < MAX_MAP_LABELS; i++)
        gMapLabels[i].id = 1000 + i;
    EXPECT_EQ(new_label_id(&id), -1) << "no duplicate id";
}

TEST_F(Forms, TerrainModifiers)
{
    // Modifier numbers run from 0 to 71 and wrap at both ends.
    struct Step { int from, step, to; } steps[] = {{0, -1, 71}, {71, 1, 0}, {5, 1, 6}};
    for (const Step &s : steps)
        EXPECT_EQ(step_terrain_mod(s.from, s.step), s.to);
    gCurTerrMod = 7;
    const char *texts[5] = {"3", "-2", "x", "10", ""};
    // The second argument is the hex as column * 100 + row, so 404 is gWorld[4][4]. The texts go
    // into the record chosen by gCurTerrMod, and the hex gets that number, 7. A text that is not a
    // number counts as 0, while a minus sign is kept.
    ASSERT_EQ(store_terrain_mod_values(texts, 404), 1);
    EXPECT_EQ(gWorld[4][4].terrain_mod, 7);
    EXPECT_EQ(gTerrMods[7].morale, 3);
    EXPECT_EQ(gTerrMods[7].movement, -2);
    EXPECT_EQ(gTerrMods[7].attack_cost, 0);
    EXPECT_EQ(gTerrMods[7].natural_cover, 10);
    // A second hex with the same modifier shows that the clearing goes over the map and not just
    // over the hex edited last.
    gWorld[9][9].terrain_mod = 7;
    clear_all_terrain_mods();
    EXPECT_EQ(gWorld[4][4].terrain_mod, NO_NOTHING);
    EXPECT_EQ(gWorld[9][9].terrain_mod, NO_NOTHING);
    EXPECT_EQ(gTerrMods[7].morale, 3) << "the records stay";
}

TEST_F(Forms, MapSize)
{
    // The limits are inclusive, 25 to 100 for the width and 20 to 100 for the height. The refused
    // rows sit one step outside, such as 24, 19 and 101, or hold a width that is not a number.
    struct Case { const char *w, *h; int ok; } cases[] = {
        {"25", "20", 1}, {"100", "100", 1}, {"24", "50", 0}, {"101", "50", 0},
        {"50", "19", 0}, {"50", "101", 0}, {"abc", "50", 0}, {"", "50", 0},
    };
    for (const Case &c : cases) {
        gBoxes.clear();
        // An accepted row changes the size, so it is set back to 30 each time; a refused row must
        // then leave the 30 in place.
        gMapDesc.xsize = gMapDesc.ysize = 30;
        EXPECT_EQ(confirm_map_size(c.w, c.h), c.ok) << c.w << " x " << c.h;
        if (c.ok) {
            EXPECT_EQ(gMapDesc.xsize, atoi(c.w));
            EXPECT_TRUE(gBoxes.empty());
        } else {
            EXPECT_EQ(gMapDesc.xsize, 30);
            ASSERT_EQ(gBoxes.size(), 1u);
            EXPECT_EQ(gBoxes[0], "Error: Maps may be no smaller than 25 by 20 and no larger than 100 by 100.");
        }
    }
}

// Scenario setup: each field is checked in the dialog's order; a refusal
// names the field and leaves the battle information as it was.
TEST_F(Forms, ScenarioSetup)
{
    int saved_slots = gNumTurnSlots;
    // Time slots run from 0 to 19 here, which makes slot 20 in the rows below the first one out of
    // range. The former count is put back at the end, since it is a global that SetUp does not
    // set.
    gNumTurnSlots = 20;
    BattleInfo info = {};
    strcpy(info.filename, "old.scf");
    strcpy(info.full_filename, "Old");
    info.level = 2;
    // A date is month, day, year and time slot, with month and day counted from 0: the 30 February
    // row uses month 1 and day 29. Slots 6 to 9 of the same day make 9 - 6 + 1 = 4 turns, as both
    // ends count.
    info.first_date = {6, 0, 2, 6};
    info.last_date = {6, 0, 2, 9};
    info.supply[0] = info.supply[1] = 100;
    info.morale[0] = info.morale[1] = 80;
    MapDesc map = {30, 20, "old title"};
    ScenarioForm good;
    scenario_form_from(&good, &info, &map);
    // The form shows the file name without its extension, and a name typed with a dot is refused
    // below.
    EXPECT_STREQ(good.file_name, "old");
    EXPECT_EQ(scenario_form_turns(&good), 4);
    // Each row spoils one field of an otherwise good form. Month 12 is one past the last, as
    // months run from 0 to 11, and a last slot of 5 comes before the first slot 6 of the same day.
    // The lambdas must not capture anything, because change is a plain function pointer.
    struct Case {
        const char *what;
        void (*change)(ScenarioForm &);
        const char *box;   // start of the message, null: stored
    } cases[] = {
        {"valid", [](ScenarioForm &) {}, nullptr},
        {"blank name", [](ScenarioForm &f) { strcpy(f.full_name, "   "); }, "The scenario needs"},
        {"long name", [](ScenarioForm &f) { memset(f.full_name, 'a', 50), f.full_name[50] = 0; }, "The full scenario"},
        {"path", [](ScenarioForm &f) { strcpy(f.file_name, "..\\x"); }, "The scenario file name"},
        {"dot", [](ScenarioForm &f) { strcpy(f.file_name, "a.scf"); }, "The scenario file name"},
        {"16 letters", [](ScenarioForm &f) { strcpy(f.file_name, "abcdefghijklmnop"); }, "The scenario file name"},
        {"month", [](ScenarioForm &f) { f.first[0] = 12; }, "Choose a month"},
        {"30 February", [](ScenarioForm &f) { f.first[0] = 1, f.first[1] = 29; }, "Choose a month"},
        {"year", [](ScenarioForm &f) { f.last[2] = 5; }, "Choose a month"},
        {"slot", [](ScenarioForm &f) { f.last[3] = 20; }, "Choose a month"},
        {"none chosen", [](ScenarioForm &f) { f.first[1] = -1; }, "Choose a month"},
        {"last first", [](ScenarioForm &f) { f.last[3] = 5; }, "The last turn"},
        {"100 turns", [](ScenarioForm &f) { f.last[1] = 5; }, "A scenario may have"},
        {"supply", [](ScenarioForm &f) { strcpy(f.supply[1], "1000"); }, "Supply must"},
        {"morale 0", [](ScenarioForm &f) { strcpy(f.morale[0], "0"); }, "Morale must"},
        {"vp text", [](ScenarioForm &f) { strcpy(f.vp[0], "1x"); }, "Victory points must"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        gBoxes.clear();
        // Each row works on fresh copies, so nothing stored by one row reaches the next, and info
        // stays as the reference for the comparison after a refusal.
        BattleInfo b = info;
        MapDesc m = map;
        ScenarioForm f = good;
        strcpy(f.full_name, "Kell Crossing");
        strcpy(f.file_name, "kell");
        strcpy(f.map_title, "The crossing");
        f.first_player = 1;
        f.level = 3;
        // Runs after the new values are filled in, as they would otherwise overwrite the spoiled
        // name or file name. The new values also differ from info, so a store that wrote some
        // fields before refusing would be caught.
        c.change(f);
        int stored = store_scenario_form(&f, &b, &m);
        if (!c.box) {
            EXPECT_EQ(stored, 1);
            EXPECT_TRUE(gBoxes.empty());
            EXPECT_STREQ(b.filename, "kell");
            EXPECT_STREQ(b.full_filename, "Kell Crossing");
            EXPECT_STREQ(m.description, "The crossing");
            EXPECT_EQ(b.first_player, 1);
            EXPECT_EQ(b.level, 3);
            EXPECT_EQ(b.last_date.time_slot, 9);
            continue;
        }
        EXPECT_EQ(stored, 0);
        ASSERT_EQ(gBoxes.size(), 1u);
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means that the box begins with the expected words.
        EXPECT_EQ(gBoxes[0].rfind(std::string("Error: ") + c.box, 0), 0u) << gBoxes[0];
        EXPECT_EQ(memcmp(&b, &info, sizeof b), 0) << "nothing stored";
        EXPECT_STREQ(m.description, "old title");
    }
    gNumTurnSlots = saved_slots;
}

// Move puts an organisation and everything under it below a new parent;
// Delete takes only an organisation with nothing under it, its unit with it.
TEST_F(Forms, MovingAndDeletingOrganisations)
{
    // Five organisations are made below, one more than SetUp's table can hold.
    alloc_org_table(8);
    alloc_unit_table(4);
    gNumOrgs = gNumUnits = 0;
    BrigadeForm f = form("First Corps");
    ASSERT_EQ(create(0, f), 1);
    int corps_a = gEditOrg;
    f = form("Second Corps");
    strcpy(f.command_name, "II Corps");
    f.leader_index = 1;
    ASSERT_EQ(create(0, f), 1);
    int corps_b = gEditOrg;
    ASSERT_EQ(create(1, form("Blake"), corps_a), 1);
    int division = gEditOrg;
    ASSERT_EQ(create(2, form("Stone"), corps_a, division), 1);
    int brigade = gEditOrg;
    ASSERT_EQ(create(1, form("Blake"), corps_b), 1) << "the same name in another corps";
    int twin = gEditOrg;
    gBoxes.clear();

    EXPECT_EQ(move_org(division, corps_b), 0) << "a division of that name is there";
    ASSERT_EQ(gBoxes.size(), 1u);
    EXPECT_EQ(gOrgTable[division].corps_id, gOrgTable[corps_a].org_id);
    EXPECT_EQ(move_org(brigade, corps_b), 0) << "a brigade goes under a division";
    // A corps cannot be put under another corps either, so this refusal is also about the level
    // and not the name.
    EXPECT_EQ(move_org(corps_a, corps_b), 0);
    // Renaming the twin removes the clash, so the same move of the division succeeds below.
    strcpy(gOrgTable[twin].name, "Wood");
    // The brigade's unit carries its division's commander.
    prepare_org_unit_for_placing(&gOrgTable[brigade], brigade);
    // prepare_org_unit_for_placing leaves the new unit in gPlacingUnit. The test copies it and
    // appends the copy itself, in place of a click on the map.
    UnitDataRecord carrier = gPlacingUnit;
    carrier.attached_id = gOrgTable[division].org_id;
    ASSERT_GE(append_unit(&carrier), 0);
    gBoxes.clear();
    ASSERT_EQ(move_org(division, corps_b), 1);
    EXPECT_TRUE(gBoxes.empty());
    EXPECT_EQ(gOrgTable[division].corps_id, gOrgTable[corps_b].org_id);
    EXPECT_EQ(gOrgTable[brigade].corps_id, gOrgTable[corps_b].org_id) << "the brigade follows";
    EXPECT_EQ(gOrgTable[brigade].division_id, gOrgTable[division].org_id);
    // corps_addr is the table index of the corps and corps_id its organisation id. A move has to
    // change both, and for the organisations underneath as well, or the two would point to
    // different corps.
    EXPECT_EQ(gOrgTable[brigade].corps_addr, corps_b);
    EXPECT_EQ(gUnitDataTable[0].attached_id, gOrgTable[division].org_id) << "the commander moves with his division";
    // This time the brigade leaves its division. The commander attached to its unit belongs to the
    // old division, so the unit must let go of him; in the move before, he and the brigade went
    // along together.
    ASSERT_EQ(move_org(brigade, twin), 1);
    EXPECT_EQ(gUnitDataTable[0].attached_id, NO_NOTHING) << "he stays with his division";
    // Moved back so that the division has something under it again, which the refused delete below
    // needs.
    ASSERT_EQ(move_org(brigade, division), 1);
    // Drops the carrier unit. The brigade then has only the unit appended below, and a count of 0
    // after the delete shows that this one went.
    gNumUnits = 0;

    gBoxes.clear();
    EXPECT_EQ(delete_org(division), 0) << "its brigade is still there";
    EXPECT_EQ(gBoxes.size(), 1u);
    prepare_org_unit_for_placing(&gOrgTable[brigade], brigade);
    UnitDataRecord u = gPlacingUnit;
    u.arrx = u.arry = 3;
    u.hexnum = 303;
    ASSERT_GE(append_unit(&u), 0);
    // Both are noted before the delete, because afterwards the index in brigade belongs to another
    // record.
    int brigade_id = gOrgTable[brigade].org_id, orgs = gNumOrgs;
    ASSERT_EQ(delete_org(brigade), 1);
    EXPECT_EQ(gNumOrgs, orgs - 1);
    EXPECT_EQ(gNumUnits, 0) << "its unit left the map";
    for (int i = 0; i < gNumOrgs; i++)
        EXPECT_NE(gOrgTable[i].org_id, brigade_id);
    // Deleting closes the gap in the table: the brigade was at index 3 and the twin at 4, so index
    // 3 is now the twin. An index kept from before holds only if it lies below the deleted one, as
    // the division's 2 does.
    EXPECT_EQ(gOrgTable[brigade].name, std::string("Wood")) << "the twin moved down one place";
    EXPECT_EQ(delete_org(division), 1) << "nothing under it now";
}

}  // namespace

// A brigade given another commander: the new one names it, the old one
// names no organisation any more.
TEST_F(Forms, AReplacedCommanderLeavesTheOrganisation)
{
    // Pike follows the two leaders of SetUp, so he is chosen with leader index 2 below.
    ASSERT_EQ(add_leader("Pike", 0, 12), 2);
    ASSERT_EQ(create(0, form("I Corps")), 1);
    int corps = gEditOrg;
    ASSERT_EQ(create(1, form("1st Division"), corps), 1);
    int division = gEditOrg;
    BrigadeForm b = form("Iron Brigade");
    b.leader_index = 1;
    ASSERT_EQ(create(2, b, corps, division), 1);
    int brigade = gEditOrg;
    // The link is kept at both ends, as leader_id in the organisation and leader_org_id in the
    // leader. A change of commander therefore touches three records: the organisation, the new
    // leader and the old one.
    ASSERT_EQ(gLeaderTable[1].leader_org_id, gOrgTable[brigade].org_id);
    b.leader_index = 2;
    // With gCreateUnit at 0 the store changes the record at gEditOrg instead of adding one, so
    // both must be set before the call.
    gCreateUnit = 0;
    gEditOrg = brigade;
    gEditBrigade = brigade;
    ASSERT_EQ(store_brigade_form(&b), 1);
    EXPECT_EQ(gOrgTable[brigade].leader_id, gLeaderTable[2].leader_id);
    EXPECT_EQ(gLeaderTable[2].leader_org_id, gOrgTable[brigade].org_id);
    EXPECT_EQ(gLeaderTable[1].leader_org_id, NO_NOTHING);
}

// An edited brigade hands its values down to its regiment; an edited
// regiment keeps its own.
TEST_F(Forms, EditedBrigadeSpreadsToItsRegiments)
{
    ASSERT_EQ(create(0, form("I Corps")), 1);
    int corps = gEditOrg;
    ASSERT_EQ(create(1, form("1st Division"), corps), 1);
    int division = gEditOrg;
    ASSERT_EQ(create(2, form("Iron Brigade"), corps, division), 1);
    int brigade = gEditOrg;
    BrigadeForm r = form("19th Regiment");
    // A regiment belongs to the brigade in gEditBrigade, which create does not set.
    gEditBrigade = brigade;
    ASSERT_EQ(create(ORG_REGIMENT, r, corps, division), 1);
    int regiment = gEditOrg;
    // Makes sure that the 77 checked later can only have come from the brigade's edit.
    ASSERT_NE(gOrgTable[regiment].health, 77);

    BrigadeForm b = form("Iron Brigade");
    strcpy(b.health, "77");
    strcpy(b.men, "450");
    gCreateUnit = 0;
    gEditOrg = brigade;
    gEditBrigade = brigade;
    ASSERT_EQ(store_brigade_form(&b), 1);
    EXPECT_EQ(gOrgTable[regiment].health, 77);
    EXPECT_EQ(gOrgTable[regiment].men, 450);

    strcpy(r.men, "200");
    // Only the edited organisation changes here; gCreateUnit is still 0. The regiment gets its 200
    // men while the brigade stays at 450, so values are handed down but never up.
    gEditOrg = regiment;
    ASSERT_EQ(store_brigade_form(&r), 1);
    EXPECT_EQ(gOrgTable[regiment].men, 200);
    EXPECT_EQ(gOrgTable[brigade].men, 450);
}

// A new regiment's number fields are disabled and empty in the dialog: it
// takes its strength from its brigade, and so does the unit made from it.
TEST_F(Forms, NewRegimentTakesItsBrigadesStrength)
{
    ASSERT_EQ(create(0, form("I Corps")), 1);
    int corps = gEditOrg;
    ASSERT_EQ(create(1, form("1st Division"), corps), 1);
    int division = gEditOrg;
    ASSERT_EQ(create(2, form("Iron Brigade"), corps, division), 1);
    int brigade = gEditOrg;
    BrigadeForm r = form("19th Regiment");
    // A zero in the first character makes each text empty. The turn is not in the list and keeps
    // its "0".
    for (char *field : {r.men, r.orig_men, r.organization, r.health, r.quality, r.experience, r.supply})
        field[0] = 0;
    gEditBrigade = brigade;
    ASSERT_EQ(create(ORG_REGIMENT, r, corps, division), 1);
    const OrgRecord &reg = gOrgTable[gEditOrg], &brig = gOrgTable[brigade];
    EXPECT_EQ(reg.org_level, ORG_REGIMENT);
    // The brigade was made from form(), with 400 of 500 men. The regiment must show the same
    // although its own texts were empty, and the unit prepared from it carries the 400 and 500 on
    // into gPlacingUnit.
    EXPECT_EQ(reg.men, brig.men);
    EXPECT_EQ(reg.orig_men, brig.orig_men);
    EXPECT_EQ(reg.organization, brig.organization);
    EXPECT_EQ(reg.health, brig.health);
    EXPECT_EQ(reg.quality, brig.quality);
    EXPECT_EQ(reg.experience, brig.experience);
    EXPECT_EQ(reg.supply, brig.supply);
    prepare_org_unit_for_placing(&reg, gEditOrg);
    EXPECT_EQ(gPlacingUnit.men, 400);
    EXPECT_EQ(gPlacingUnit.orig_men, 500);
}
