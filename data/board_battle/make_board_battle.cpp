// Writes the sample board battle "Millbrook Ridge" through the game's own
// board file writer: a 50 by 50 board, two brigades a side with a second
// brigade each arriving later, leaders, weapons, terrain modifiers and
// reinforcement areas on the west and east edges.
//
//   make_board_battle <output file>
#include <cstdio>
#include <cstring>

#include "board/board_tables.h"
#include "board/morale_formulas.h"
#include "board/unit_placement.h"
#include "data/board_files.h"
#include "data/kaz_init.h"

namespace {

// The values are the row numbers of kTerrains and go into the hex cells as they are, so the two
// lists must keep the same order.
enum Terrain { CLEAR, WOODS, ROAD, TOWN, ORCHARD, FIELD, ROCKY, SWAMP, FORD, RIVER, BRIDGE };

// One row of the terrain table in short form. move has a cost for each of the seven classes, while
// the other numbers are shared by all classes of the terrain.
struct TerrainPlan {
    const char *name;
    int move[7], natural, move_health, move_org, extra;
    bool dig;
};

// Classes: 0 infantry in column, 1 cavalry mounted, 2 artillery limbered,
// 3 sharpshooters, 4 infantry in line, 5 cavalry dismounted, 6 artillery
// unlimbered.
const TerrainPlan kTerrains[11] = {
    {"Clear", {2, 2, 2, 2, 3, 3, 6}, 0, 1, 1, 1, true},
    {"Woods", {4, 6, 8, 3, 5, 7, 12}, 30, 2, 3, 3, true},
    {"Road", {1, 1, 1, 1, 2, 2, 4}, 0, 1, 1, 1, false},
    {"Town", {3, 4, 4, 2, 4, 5, 8}, 40, 1, 2, 2, true},
    {"Orchard", {3, 4, 5, 2, 4, 5, 9}, 15, 2, 2, 2, true},
    {"Field", {2, 3, 3, 2, 3, 3, 6}, 5, 1, 1, 1, true},
    {"Rocky hill", {5, 8, 0, 4, 6, 8, 0}, 35, 3, 3, 3, true},
    {"Swamp", {6, 8, 0, 5, 7, 8, 0}, 10, 4, 4, 2, false},
    {"Ford", {4, 4, 6, 4, 5, 5, 10}, 0, 3, 3, 1, false},
    {"River", {0, 0, 0, 0, 0, 0, 0}, 0, 1, 1, 1, false},
    {"Bridge", {2, 2, 2, 2, 3, 3, 6}, 0, 1, 2, 1, false},
};

// A table row is plain bytes: column is the offset where a group of seven values starts, and cls
// picks one of them. Going through int8_t keeps the bit pattern of a negative value.
void set_column(int t, int column, int cls, int value)
{
    BoardTerrainTable[t].bytes[column + cls] = (uint8_t)(int8_t)value;
}

void build_terrain_table()
{
    NumOfBoardTerrains = 11;
    for (int t = 0; t < 11; t++) {
        const TerrainPlan &p = kTerrains[t];
        // The row is cleared first, so bytes that no column below sets stay zero; the name then
        // takes up to 32 bytes at its start, terminator included.
        memset(&BoardTerrainTable[t], 0, sizeof BoardTerrainTable[t]);
        snprintf((char *)BoardTerrainTable[t].bytes, 32, "%s", p.name);
        for (int c = 0; c < 7; c++) {
            set_column(t, TERR_MOVE_COST, c, p.move[c]);
            set_column(t, TERR_NATURAL_COVER, c, p.natural);
            // Prepared cover is 20 above the natural cover: a town goes from 40 to 60, clear
            // ground from 0 to 20.
            set_column(t, TERR_PREPARED_COVER, c, p.natural + 20);
            set_column(t, TERR_MOVE_HEALTH, c, p.move_health);
            set_column(t, TERR_MOVE_ORG, c, p.move_org);
            // the columns and arms that cannot dig in have cost 0
            set_column(t, TERR_DIG_IN_COST, c, p.dig && c >= 3 ? 3 : 0);
            set_column(t, TERR_REST_COST, c, 1);
            // The two artillery classes, 2 limbered and 6 unlimbered, pay 3 to change formation,
            // the others 2.
            set_column(t, TERR_FORMATION_COST, c, c == 2 || c == 6 ? 3 : 2);
            set_column(t, TERR_EXTRA_COST, c, p.extra);
            // Fleeing costs half the move cost rounded down, but at least 1 where the class can
            // move at all. Road infantry has 1 / 2 = 0 and gets 1, woods cavalry has 6 / 2 = 3,
            // and a river's 0 stays 0.
            int flee = p.move[c] / 2;
            set_column(t, TERR_FLEE_COST, c, p.move[c] == 0 ? 0 : flee < 1 ? 1 : flee);
        }
    }
}

// The board terrain picture of a terrain type: the pictures of the board
// sheets come family by family (clear 0-6, woods 7-13, swamp 14-20, water
// 21, town 22-85, heights from 86); the variants of a family vary with the
// hex so that a field of one terrain is not one picture repeated. The
// sheets have no road pictures: a road is drawn as open ground.
int tile_of(Terrain t, int x, int y)
{
    // v runs from 0 to 6 and depends only on the hex, so every run draws the same board. Hex (3,
    // 4) gives 29 % 7 = 1: picture 1 as clear ground, 4 as field, 8 as woods, 15 as swamp.
    int v = (x * 3 + y * 5) % 7;
    switch (t) {
    case CLEAR: return v;
    case FIELD: return (v + 3) % 7;
    case ROAD: return 0;
    case WOODS: return 7 + v;
    case ORCHARD: return 7 + (v + 2) % 7;
    case SWAMP: return 14 + v;
    case FORD:
    case RIVER:
    case BRIDGE: return 21;
    case TOWN: return 22;
    case ROCKY: return 88;
    }
    return 0;
}

// Changes the terrain and its picture together. The defaults leave elevation and modifier as they
// were, so woods or road laid over the ridge keep its heights. As a mod of 0 means no change, a
// modifier cannot be removed through this call.
void set_hex(int x, int y, Terrain t, int elevation = -1, int mod = 0)
{
    BoardHexCell &c = world_map[x][y];
    c.terrain = (int8_t)t;
    c.tile = (int16_t)tile_of(t, x, y);
    if (elevation >= 0)
        c.elevation = (int8_t)elevation;
    if (mod)
        c.terrain_mod = mod;
}

void build_map()
{
    // The map is painted in layers, each later step overwriting the earlier ones, so the order of
    // the loops below decides what a hex ends up as.
    ScenarioData.x_hex = 50;
    ScenarioData.y_hex = 50;
    ScenarioData.last_turn = 16;
    ScenarioData.first_turn = 1;
    ScenarioData.start_time_slot = 2;
    snprintf(ScenarioData.name, sizeof ScenarioData.name, "Millbrook Ridge");
    for (int x = 0; x < 50; x++)
        for (int y = 0; y < 50; y++) {
            // The base layer covers the whole board and sets elevation 0 everywhere. Fields are
            // strewn where the sum divides by 11, for example at (1, 5) with 7 + 15 = 22.
            set_hex(x, y, (x * 7 + y * 3) % 11 == 0 ? FIELD : CLEAR, 0);
            // A hex number is column * 100 + row, so (18, 22) is 1822. The reinforcement areas and
            // the units' hexnum use the same form, which needs rows below 100.
            world_map[x][y].hex_id = (int16_t)(x * 100 + y);
        }
    // The ridge west of the river, highest around column 18.
    for (int x = 12; x < 24; x++)
        for (int y = 5; y < 45; y++) {
            // d is the distance from column 18. Columns 17 to 19 get height 3, columns 15, 16, 20
            // and 21 get 2, and the outer ones 1.
            int d = x > 18 ? x - 18 : 18 - x;
            world_map[x][y].elevation = (int8_t)(d < 2 ? 3 : d < 4 ? 2 : 1);
        }
    // The rocky top stands at height 4 and has to come after the ridge loop, which would set these
    // hexes back to 3.
    for (int y = 10; y < 15; y++)
        for (int x = 17; x < 20; x++)
            set_hex(x, y, ROCKY, 4);
    // Woods on the ridge's northern slope and east of the town.
    for (int x = 8; x < 16; x++)
        for (int y = 2; y < 9; y++)
            if ((x + y) % 5 != 0)
                set_hex(x, y, WOODS);
    // Hexes whose product divides by 7 are skipped, which leaves column 42 and row 35 as open
    // lanes crossing in the wood.
    for (int x = 36; x < 44; x++)
        for (int y = 30; y < 38; y++)
            if ((x * y) % 7 != 0)
                set_hex(x, y, WOODS);
    for (int x = 24; x < 28; x++)
        for (int y = 30; y < 34; y++)
            set_hex(x, y, ORCHARD);
    for (int x = 40; x < 48; x++)
        for (int y = 42; y < 48; y++)
            set_hex(x, y, SWAMP);
    // The river Mill along column 30, with a ford and a bridge.
    for (int y = 0; y < 50; y++)
        set_hex(30, y, RIVER, 0);
    // Replaces one river hex, so it must follow the river loop. River hexes have move cost 0 for
    // every class; the ford and the bridge have real costs.
    set_hex(30, 10, FORD, 0);
    // The pike from west to east, through the town of Millbrook.
    for (int x = 0; x < 50; x++)
        set_hex(x, 25, ROAD);
    // The road loop has just turned this river hex into road; the bridge must therefore be set
    // after both loops.
    set_hex(30, 25, BRIDGE, 0);
    // Row 25 is left out so that the road runs on through the town.
    for (int x = 32; x < 35; x++)
        for (int y = 23; y < 28; y++)
            if (y != 25)
                set_hex(x, y, TOWN);
    // Trenches along the ridge crest, stone walls at the town.
    NumOfTerrainMods = 3;
    // The hexes count modifiers from 1, with 0 for none, while this array starts at 0: a hex with
    // terrain_mod 1 has the trenches of terrain_mods[0], and 3 means the abatis.
    terrain_mods[0] = {1, 20, 3, "Trenches"};
    terrain_mods[1] = {1, 15, 2, "Stonewall"};
    terrain_mods[2] = {2, 5, 0, "Abatis"};
    // Rows 20 to 30 of the crest get trenches, except the road hex at row 25.
    for (int y = 20; y < 31; y++)
        if (world_map[18][y].terrain != ROAD)
            world_map[18][y].terrain_mod = 1;
    // Only open ground takes a wall. The road at row 25 gets 0, so the way from the bridge into
    // the town stays free.
    for (int y = 22; y < 29; y++)
        world_map[31][y].terrain_mod = world_map[31][y].terrain == CLEAR || world_map[31][y].terrain == FIELD ? 2 : 0;
    // The abatis lies on the hex just west of the ford at (30, 10).
    world_map[29][10].terrain_mod = 3;
}

void build_areas()
{
    // Every area slot is counted and given its own number, but only the four in plans become
    // active. Their ids are the ones kUnits names in its area column, so a change here has to be
    // made there too.
    NumOfReinfAreas = MAX_REINF_AREAS;
    struct Plan { int id, column, first_row; const char *name; } plans[] = {
        {0, 0, 20, "West pike"}, {1, 0, 5, "Northwest lane"}, {5, 49, 20, "East pike"}, {6, 49, 35, "Southeast lane"}};
    for (int a = 0; a < MAX_REINF_AREAS; a++) {
        memset(&ReinfAreas[a], 0, sizeof ReinfAreas[a]);
        ReinfAreas[a].area_id = a;
    }
    for (const Plan &p : plans) {
        ReinfAreaRecord &r = ReinfAreas[p.id];
        r.area_active = 1;
        r.num_hexes = MAX_REINF_HEXES;
        // An area is a run of hexes down one board edge: area 5 starts at 49 * 100 + 20 = 4920 and
        // goes on with 4921. first_row plus MAX_REINF_HEXES must not pass row 50, or the run would
        // leave the board.
        for (int i = 0; i < MAX_REINF_HEXES; i++)
            r.hexes[i] = p.column * 100 + p.first_row + i;
        snprintf(r.name, sizeof r.name, "%s", p.name);
    }
}

// For small arms, with guns 1, fire_power is a strength. For the cannon, with guns 0, it is a row
// of the artillery table, so the Napoleon's 0 does not mean that it has no fire.
struct WeaponPlan {
    const char *name;
    int fire_power, hand_to_hand, morale, range, guns;
};

// Units name their weapon by its position here, so new weapons belong at the end, or the weapon
// numbers in kUnits must be changed as well.
const WeaponPlan kWeapons[] = {
    {"Springfield Rifle", 90, 60, 1, 2, 1},   // 0
    {"Smoothbore Musket", 70, 70, 0, 1, 1},   // 1
    {"Cavalry Carbine", 60, 50, 1, 1, 1},     // 2
    {"Sharps Rifle", 100, 40, 2, 3, 1},       // 3
    {"12-pdr Napoleon", 0, 20, 2, 6, 0},      // 4: artillery table row 0
    {"10-pdr Parrott", 7, 20, 1, 10, 0},      // 5: row 7
    {"3-inch Ordnance", 8, 20, 1, 10, 0},     // 6: row 8
};

void build_weapons()
{
    num_of_weapons_in_db = sizeof kWeapons / sizeof kWeapons[0];
    for (int i = 0; i < num_of_weapons_in_db; i++) {
        BoardWeaponRecord &w = weapon_db_info[i];
        memset(&w, 0, sizeof w);
        // The id is separate from the position: weapon 4 has id 104, while the units store 4.
        w.weapon_id = 100 + i;
        snprintf(w.name, sizeof w.name, "%s", kWeapons[i].name);
        w.fire_power = (uint8_t)kWeapons[i].fire_power;
        w.hand_to_hand = (uint8_t)kWeapons[i].hand_to_hand;
        w.morale_effect = (int8_t)kWeapons[i].morale;
        w.range = (uint8_t)kWeapons[i].range;
        w.supply_cost = 2;
        w.full_supply = 20;
        w.guns = (uint8_t)kWeapons[i].guns;
    }
}

// The three ratings are copied in this order to rating_1, rating_2 and rating_3 of the leader
// record.
struct LeaderPlan {
    const char *name, *rank;
    int side, corps, influence, organisation, loyalty;
};

// As with the weapons, kUnits points at leaders by position, so the order matters. The entries
// with corps 1 are the two corps commanders, one for each side.
const LeaderPlan kLeaders[] = {
    {"Asa Thorne", "Maj. Gen.", 0, 1, 70, 65, 75},    // 0
    {"Eli Marsh", "Brig. Gen.", 0, 0, 60, 55, 70},    // 1
    {"Jonah Pell", "Brig. Gen.", 0, 0, 55, 60, 65},   // 2
    {"Silas Crane", "Maj. Gen.", 1, 1, 65, 70, 70},   // 3
    {"Amos Reed", "Brig. Gen.", 1, 0, 60, 60, 60},    // 4
    {"Wade Tolliver", "Brig. Gen.", 1, 0, 50, 65, 68},// 5
};

void build_leaders()
{
    num_of_leaders_in_db = sizeof kLeaders / sizeof kLeaders[0];
    for (int i = 0; i < num_of_leaders_in_db; i++) {
        BoardLeaderRecord &l = leader_db_info[i];
        const LeaderPlan &p = kLeaders[i];
        memset(&l, 0, sizeof l);
        // Ids start at 500, so Silas Crane at position 3 is leader 503.
        l.leader_id = 500 + i;
        snprintf(l.name, sizeof l.name, "%s", p.name);
        snprintf(l.rank_title, sizeof l.rank_title, "%s", p.rank);
        l.side = (int8_t)p.side;
        l.corps_commander = (uint8_t)p.corps;
        l.corps_code = 'A';
        l.division_code = '*';
        l.rating_1 = (int8_t)p.influence;
        l.rating_2 = (int8_t)p.organisation;
        l.rating_3 = (int8_t)p.loyalty;
        l.current_health = 100;
        l.after_battle_health = 100;
        l.assigned = 1;
        // Zero from the memset would be a number like any other here; -1 marks that there is no
        // such leader.
        l.replaced_id = -1;
        l.successor_id = -1;
    }
}

// weapon and leader are positions in kWeapons and kLeaders, and type is 0 infantry, 1 cavalry, 2
// artillery, 3 sharpshooters. Units on the board from the start have -1 for both arrival fields. A
// reinforcement has its turn and area there, and its col and row must be a hex of that area: the
// 83rd Pennsylvania's 49, 21 is the second hex of area 5.
struct UnitPlan {
    const char *name, *brigade;
    int side, type, formation, men, weapon, leader, col, row, arrival_turn, area;
};

const UnitPlan kUnits[] = {
    // Marsh's brigade holds the ridge.
    {"14th Carolina", "Marsh's Brigade", 0, 0, 1, 620, 0, 1, 18, 22, -1, -1},
    {"22nd Carolina", "Marsh's Brigade", 0, 0, 1, 580, 0, 1, 18, 24, -1, -1},
    {"7th Alabama", "Marsh's Brigade", 0, 0, 1, 540, 1, 1, 18, 26, -1, -1},
    {"9th Alabama", "Marsh's Brigade", 0, 0, 0, 500, 1, 1, 16, 25, -1, -1},
    {"Hale's Battery", "Marsh's Brigade", 0, 2, 1, 120, 4, 1, 18, 24, -1, -1},
    {"Carolina Sharpshooters", "Marsh's Brigade", 0, 3, 0, 110, 3, 1, 20, 20, -1, -1},
    {"3rd Virginia Cavalry", "Thorne's Corps", 0, 1, 0, 420, 2, 0, 14, 30, -1, -1},
    // Pell's brigade comes up the pike on turn 3.
    {"31st Georgia", "Pell's Brigade", 0, 0, 0, 600, 0, 2, 0, 20, 3, 0},
    {"38th Georgia", "Pell's Brigade", 0, 0, 0, 560, 1, 2, 0, 21, 3, 0},
    {"Pell's Battery", "Pell's Brigade", 0, 2, 0, 110, 5, 2, 0, 5, 4, 1},
    // Reed's brigade holds the town and the river line.
    {"5th Ohio", "Reed's Brigade", 1, 0, 1, 640, 0, 4, 33, 24, -1, -1},
    {"11th Ohio", "Reed's Brigade", 1, 0, 1, 600, 0, 4, 33, 26, -1, -1},
    {"2nd Michigan", "Reed's Brigade", 1, 0, 1, 560, 0, 4, 31, 23, -1, -1},
    {"20th Maine", "Reed's Brigade", 1, 0, 0, 520, 1, 4, 35, 25, -1, -1},
    {"Battery B, 1st Ohio", "Reed's Brigade", 1, 2, 1, 130, 6, 4, 33, 26, -1, -1},
    {"1st Sharpshooters", "Reed's Brigade", 1, 3, 0, 100, 3, 4, 31, 10, -1, -1},
    {"6th Pennsylvania Cavalry", "Crane's Corps", 1, 1, 0, 450, 2, 3, 38, 14, -1, -1},
    // Tolliver's brigade marches in from the east.
    {"44th New York", "Tolliver's Brigade", 1, 0, 0, 620, 0, 5, 49, 20, 3, 5},
    {"83rd Pennsylvania", "Tolliver's Brigade", 1, 0, 0, 580, 0, 5, 49, 21, 3, 5},
    {"Battery D, 5th US", "Tolliver's Brigade", 1, 2, 0, 120, 5, 5, 49, 35, 4, 6},
};

// Copies the plans into board unit records. It reads leader_db_info, so build_leaders must have
// run before it.
void build_units()
{
    // Indexed by unit type: infantry 12, cavalry 20, artillery 10, sharpshooters 14.
    const int allowance[4] = {12, 20, 10, 14};
    int n = sizeof kUnits / sizeof kUnits[0];
    NumOfUnitsOnBoard = 0;
    for (int i = 0; i < n; i++) {
        const UnitPlan &p = kUnits[i];
        // The record is filled in the slot at the current count before add_unit_to_board is
        // called. This loop does not raise the count itself but relies on that call to do so;
        // otherwise each unit would overwrite the one before.
        BoardUnitRecord &u = s_unit_data[NumOfUnitsOnBoard];
        memset(&u, 0, sizeof u);
        u.player = (int8_t)p.side;
        u.kind = (uint8_t)(p.type == 1 ? 1 : 2);
        // i runs on across both sides, so the first Union unit, at position 10, has id 2010 and
        // not 2000.
        u.unit_id = (p.side ? 2000 : 1000) + i;
        u.unit_type = (int8_t)p.type;
        snprintf(u.name, sizeof u.name, "%s", p.name);
        snprintf(u.second_name, sizeof u.second_name, "%s", p.brigade);
        u.weapon = (int16_t)p.weapon;
        u.leader = (int16_t)p.leader;
        u.leader_id = leader_db_info[p.leader].leader_id;
        // Four sprites a side in type order: Union artillery is 1 * 4 + 2 = 6.
        u.sprite = p.side * 4 + p.type;
        u.arrx = p.col;
        u.arry = p.row;
        u.hexnum = p.col * 100 + p.row;
        u.men = (int16_t)p.men;
        u.start_men = (int16_t)p.men;
        // The values vary with the position instead of by chance, so each run gives the same
        // units. Position 10 gets health 90, organization 70 + 10 = 80, experience 30 + 30 = 60
        // and quality 40 + 10 = 50.
        u.health = (int8_t)(90 + i % 10);
        u.organization = (int8_t)(70 + (i * 7) % 20);
        u.experience = (int8_t)(30 + (i * 11) % 40);
        u.quality = (int8_t)(40 + (i * 13) % 40);
        u.supply = 20;
        u.full_supply = 20;
        // The unit starts with its whole allowance still to spend.
        u.move_allowance = u.move_left = allowance[p.type];
        u.formation = (int8_t)p.formation;
        u.arrival_turn = p.arrival_turn;
        u.arrival_area = p.area;
        u.flee_area = -1;
        u.ai_mark = -1;
        add_unit_to_board(0, 0, p.col, p.row);
    }
    // Both calls come after the loop, when all units have been added.
    update_unit_icons_board();
    setup_units_morale(-1);
}

}  // namespace

// Returns 2 for a wrong command line, 1 when the file cannot be written and 0 on success.
int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: make_board_battle <output file>\n");
        return 2;
    }
    // The tables are cleared before any builder fills them; a later call would wipe their work.
    clear_board_tables();
    // The same slot as ScenarioData.start_time_slot in build_map; keep the two equal.
    TimeOfDaySlot = 2;
    build_terrain_table();
    build_map();
    build_areas();
    build_weapons();
    build_leaders();
    build_units();
    BoardFileText1 = strdup("Two brigades of each army meet where the pike crosses the Mill. "
                            "The Confederates hold the ridge, the Union the town; both await a second brigade.");
    snprintf(BoardFileLabel1, sizeof BoardFileLabel1, "Confederate");
    snprintf(BoardFileLabel2, sizeof BoardFileLabel2, "Union");
    // 1 is the only result taken as success.
    if (write_board_file(argv[1], 0) != 1) {
        fprintf(stderr, "make_board_battle: cannot write %s\n", argv[1]);
        return 1;
    }
    printf("make_board_battle: wrote %s with %d units\n", argv[1], NumOfUnitsOnBoard);
    return 0;
}
