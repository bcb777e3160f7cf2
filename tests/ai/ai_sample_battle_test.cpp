// Computer against computer on the small sample battle: both sides planned
// and played by the computer, one order per step, to the end of the battle;
// the same seed gives the same battle, and no system box is shown.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include <windows.h>

#include "ai/ai_flood.h"
#include "ai/ai_hexes.h"
#include "ai/ai_groups_block.h"
#include "ai/ai_orders.h"
#include "ai/ai_strategy.h"
#include "ai/ai_turn.h"
#include "data/battle_info.h"
#include "data/battle_stats.h"
#include "data/data_paths.h"
#include "data/kaz_init.h"
#include "data/scenario_loading.h"
#include "data/text_tables.h"
#include "data/unit_tables.h"
#include "data/world_grid.h"
#include "rules/end_of_phase.h"
#include "rules/formula_lookups.h"
#include "rules/hex_geometry.h"
#include "rules/move_area.h"
#include "rules/order_bus.h"
#include "shell/box_script.h"
#include "shell/config.h"
#include "shell/game_state.h"
#include "shell/random.h"

namespace {

uint32_t s_clock;
uint32_t stepping_clock() { return s_clock += 37; }

struct Outcome {
    uint64_t fingerprint = 0;
    int turn = 0;
    int setups = 0;
    int steps = 0;
    int system_boxes = 0;
    int game_messages = 0;
    int orders_done = 0;
    int engineer_works = 0;
    bool ended = false;
};

constexpr int32_t kWorks = FEATURE_ABATIS | FEATURE_PONTOON_BRIDGE;

// The engineering works of the map: the abatis and pontoon bits by hex.
std::vector<int32_t> works_on_map()
{
    std::vector<int32_t> w(100 * 100);
    for (int x = 0; x < 100; x++)
        for (int y = 0; y < 100; y++)
            w[x * 100 + y] = gWorld[x][y].features & kWorks;
    return w;
}

// Hexes where an engineer stood and whose works changed.
int works_by_engineers(const std::vector<int32_t> &before, const std::vector<int32_t> &engineer_hexes)
{
    int n = 0;
    for (int h : engineer_hexes)
        if (h >= 0 && h < 10000 && (gWorld[h / 100][h % 100].features & kWorks) != before[h])
            n++;
    return n;
}

std::vector<int32_t> engineer_hexes()
{
    std::vector<int32_t> hexes;
    for (int u = 0; u < gNumUnits; u++)
        if (gUnitDataTable[u].arrival_turn == 0 && unit_class_of(u) == 2)
            hexes.push_back(gUnitDataTable[u].hexnum);
    return hexes;
}

uint64_t fingerprint()
{
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](int32_t v) {
        h ^= (uint32_t)v;
        h *= 1099511628211ull;
    };
    mix(gNumUnits);
    for (int u = 0; u < gNumUnits; u++) {
        const UnitDataRecord &r = gUnitDataTable[u];
        mix(r.unit_id);
        mix(r.hexnum);
        mix(r.men);
        mix(r.formation);
        mix(r.state);
        mix(r.move_points);
        mix(r.dug_in);
    }
    mix(CurrentTurn);
    mix(CurrentPart);
    mix(gVictoryPoints[0]);
    mix(gVictoryPoints[1]);
    return h;
}

class AiSampleBattle : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        install_box_script();
        FILE *f = fopen("tarnwick.ini", "wt");
        ASSERT_NE(f, nullptr);
        fputs("[main]\nTablePath=D:\\game\\tables\\\nScenarioPath=D:\\game\\scenario\\\n"
              "CampaignPath=D:\\game\\campaign\\\n"
              "SaveGamePath=D:\\testrun\\test_ai_sample_battle\\savegame\\\n",
              f);
        fclose(f);
        // The end of each turn writes the recent game here.
        CreateDirectoryA("savegame", nullptr);
        strcpy(GamePath, "D:\\game\\");
        CopyFileA(VORTREL_GAME_DIR "/aiprefs.txt", "aiprefs.txt", FALSE);
        kaz_init();
    }

    Outcome play(uint32_t seed)
    {
        Outcome out;
        install_box_script();
        s_clock = seed;
        gOrderClockHook = stepping_clock;
        rt_srand(seed);
        set_random_seed(seed);
        gLoadEndPhaseHook = nullptr;
        gEditMode = 0;
        GameType = 2;   // the computer plays both sides
        HexWorldMode = 1;
        CampaignGame = 0;
        gFirstPhaseEnd = 1;
        gBattleEnded = 0;
        CurrentPhase = PHASE_BATTLE_FIRST_HALF;
        memset(&gBattleStats, 0, sizeof gBattleStats);
        reset_ai_state();
        load_scenario("ashford.nsc");
        for (int s = 0; s < 2; s++) {
            gVictoryPoints[s] = gBattleInfo.VP[s];
            gArmyMoralePoints[s] = gBattleInfo.morale[s];
        }
        EXPECT_GT(gNumUnits, 0);
        if (gNumUnits == 0)
            return out;
        memset(&GameOptions, 0, sizeof GameOptions);
        reset_order_ring();
        drop_undo_chance();
        dispatch_busy = 0;
        rt_srand(seed);
        int last_turn = date_to_turn_length();
        EXPECT_EQ(AutoPlay, 1);
        int key = -1;
        int setups_at_key = ai_setup_count;
        const int kMaxSteps = 200000;
        for (out.steps = 0; out.steps < kMaxSteps; out.steps++) {
            if (gBattleEnded || (CurrentPhase != PHASE_BATTLE_FIRST_HALF && CurrentPhase != PHASE_BATTLE_SECOND_HALF)) {
                out.ended = true;
                break;
            }
            if (CurrentTurn > last_turn)
                break;
            int now = CurrentTurn * 2 + CurrentPart;
            if (now != key) {
                // The end of a phase plans the computer's next one; where it
                // does not yet, the test starts it.
                if (ai_setup_count == setups_at_key)
                    start_ai_turn();
                key = now;
                setups_at_key = ai_setup_count;
                out.setups++;
            }
            int before = current_ai_order_num;
            std::vector<int32_t> works = works_on_map(), engineers = engineer_hexes();
            do_ai_turn();
            dispatch_orders();
            out.engineer_works += works_by_engineers(works, engineers);
            if (current_ai_order_num > before)
                out.orders_done += current_ai_order_num - before;
        }
        out.turn = CurrentTurn;
        out.fingerprint = fingerprint();
        for (const ShownBox &b : gShownBoxes) {
            if (b.caption == "A Message" || (b.style & 0xF) == MB_ABORTRETRYIGNORE) {
                out.system_boxes++;
                ADD_FAILURE() << b.caption << ": " << b.text;
            } else {
                // game_message boxes: the computer answers them once the
                // messages route to it; here the box seam answers.
                out.game_messages++;
                std::printf("game message: [%s] %s\n", b.caption.c_str(), b.text.c_str());
            }
        }
        gOrderClockHook = nullptr;
        return out;
    }

    static int date_to_turn_length() { return ai_battle_length(); }
};

TEST_F(AiSampleBattle, TheComputerPlaysBothSidesToTheEndTwiceAlike)
{
    Outcome a = play(4242);
    ASSERT_GT(a.steps, 0);
    EXPECT_GT(a.setups, 2);
    EXPECT_GT(a.orders_done, 0);
    EXPECT_EQ(a.system_boxes, 0);
    EXPECT_TRUE(a.ended || a.turn > ai_battle_length()) << "stopped at turn " << a.turn << " after " << a.steps;
    EXPECT_GT(a.engineer_works, 0) << "no engineer built or cleared a work";
    Outcome b = play(4242);
    EXPECT_EQ(a.engineer_works, b.engineer_works);
    EXPECT_EQ(a.fingerprint, b.fingerprint);
    EXPECT_EQ(a.turn, b.turn);
    EXPECT_EQ(a.steps, b.steps);
    std::printf("sample battle: %d steps, %d phases, %d orders, %d engineering works, turn %d, %s, %d game messages, end state %016llx\n",
                a.steps, a.setups, a.orders_done, a.engineer_works, a.turn, a.ended ? "ended" : "last turn passed", a.game_messages,
                (unsigned long long)a.fingerprint);
}

// The acting unit's search keeps the terrain part of its step costs; every
// step it takes must cost what the move rules say, also after a hex's
// terrain changed.
TEST_F(AiSampleBattle, KeptStepCostsAreTheMoveRulesCosts)
{
    install_box_script();
    GameType = 2;
    HexWorldMode = 1;
    gEditMode = 0;
    CurrentPhase = PHASE_BATTLE_FIRST_HALF;
    reset_ai_state();
    load_scenario("ashford.nsc");
    ASSERT_GT(gNumUnits, 0);
    auto compare = [](int unit) {
        int checked = 0, differ = 0;
        for (int x = 0; x < gMapDesc.xsize && x < 100; x++)
            for (int y = 0; y < gMapDesc.ysize && y < 100; y++)
                for (int d = 0; d < 6; d++) {
                    int nx, ny;
                    if (neighbour_xy(x, y, &nx, &ny, d) == -1)
                        continue;
                    checked++;
                    if (ai_acting_step_cost(unit, x, y, nx, ny, d) != move_step_cost(x, y, nx, ny, unit, 0, 0))
                        differ++;
                }
        EXPECT_EQ(differ, 0) << "unit " << unit << " of " << checked << " steps";
        return checked;
    };
    int step = gNumUnits / 6 > 0 ? gNumUnits / 6 : 1;
    for (int u = 0; u < gNumUnits; u += step) {
        ai_flood_map_changed();
        EXPECT_GT(compare(u), 0);
        // The other formation has costs of its own.
        gUnitDataTable[u].formation = gUnitDataTable[u].formation ? 0 : 1;
        ai_flood_map_changed();
        compare(u);
        gUnitDataTable[u].formation = gUnitDataTable[u].formation ? 0 : 1;
    }
    // Works change a hex's features: the kept costs follow.
    int unit = 0;
    int x = gUnitDataTable[unit].hexnum / 100, y = gUnitDataTable[unit].hexnum % 100;
    int nx, ny;
    ASSERT_NE(neighbour_xy(x, y, &nx, &ny, 0), -1);
    ai_flood_map_changed();
    compare(unit);
    for (int bit = 0; bit < 16; bit++) {
        int32_t saved = gWorld[nx][ny].features;
        gWorld[nx][ny].features ^= 1 << bit;
        ai_flood_map_changed();
        EXPECT_EQ(ai_acting_step_cost(unit, x, y, nx, ny, 0), move_step_cost(x, y, nx, ny, unit, 0, 0)) << bit;
        gWorld[nx][ny].features = saved;
    }
    ai_flood_map_changed();
    EXPECT_EQ(ai_acting_step_cost(unit, x, y, nx, ny, 0), move_step_cost(x, y, nx, ny, unit, 0, 0));
}

}  // namespace

// On the sample map the editor's works are possible for the computer's
// engineers: a bridge over an empty stream hex, abatis on an empty road
// hex; the trial leaves the map as it was, and the scores add their terms
// (+300 and +150 attacking, +150 on a road without abatis defending).
TEST_F(AiSampleBattle, EngineerWorksAndTheirScoresOnTheSampleMap)
{
    install_box_script();
    GameType = 2;
    HexWorldMode = 1;
    gEditMode = 0;
    CurrentPhase = PHASE_BATTLE_FIRST_HALF;
    reset_ai_state();
    load_scenario("ashford.nsc");
    int eng = -1;
    for (int u = 0; u < gNumUnits; u++)
        if (unit_class_of(u) == 2 && gUnitDataTable[u].side == 0)
            eng = u;
    ASSERT_GE(eng, 0) << "the sample has an engineer company";
    int stream = -1, road = -1;
    for (int x = 0; x < gMapDesc.xsize; x++)
        for (int y = 0; y < gMapDesc.ysize; y++) {
            const WorldHexCell &c = gWorld[x][y];
            if (c.num_units || c.terrain_mod != NO_NOTHING)
                continue;
            if (stream < 0 && (c.features & FEATURE_STREAM) && !(c.features & FEATURE_PONTOON_BRIDGE) &&
                engineer_works_possible(eng, x * 100 + y))
                stream = x * 100 + y;
            if (road < 0 && (c.features & 256) && !(c.features & (FEATURE_STREAM | FEATURE_ABATIS)) &&
                engineer_works_possible(eng, x * 100 + y))
                road = x * 100 + y;
        }
    ASSERT_GE(stream, 0) << "no stream hex takes a bridge";
    ASSERT_GE(road, 0) << "no road hex takes abatis";
    std::vector<int32_t> works = works_on_map();
    EXPECT_EQ(engineer_works_possible(eng, road), 1);
    EXPECT_EQ(works_by_engineers(works, {stream, road}), 0) << "the trial is undone";
    gGlobalStrategy[0] = 0;   // attacking
    int d = hex_distance(gUnitDataTable[eng].hexnum, stream);
    EXPECT_EQ(engineering_score(eng, stream), 10 / (d + 1) + 300);
    gGlobalStrategy[0] = 1;   // defending
    d = hex_distance(gUnitDataTable[eng].hexnum, road);
    EXPECT_EQ(engineering_score(eng, road), 10 / (d + 1) + 150);
    // Without the editor's operation no works are possible.
    EngineerWorkOp kept = gEngineerWorkOps[ENGINEER_WORK_ABATIS];
    gEngineerWorkOps[ENGINEER_WORK_ABATIS] = nullptr;
    EXPECT_EQ(engineer_works_possible(eng, road), 0);
    EXPECT_EQ(engineering_score(eng, road), 10 / (d + 1));
    gEngineerWorkOps[ENGINEER_WORK_ABATIS] = kept;
    gGlobalStrategy[0] = NAI_GLOBAL_NONE;
}
