// A small battle for the computer opponent's tests: the rules fixture map,
// a few organisations, and the computer playing side 0.
#pragma once
#include <cstring>

#include "ai/ai_orders.h"
#include "ai/ai_strategy.h"
#include "ai/ai_turn.h"
#include "ai/aiprefs.h"
#include "ai/ai_groups_block.h"
#include "data/battle_info.h"
#include "data/kaz_init.h"
#include "data/scenario_loading.h"
#include "data/turn_time.h"
#include "rules/order_bus.h"
#include "rules/order_targets.h"
#include "rules/rules_fixture.h"
#include "shell/random.h"

// Puts the shared globals into a known state before a test: a 20 by 16 world, eight organisations,
// no victory points and a fixed random seed, so random choices repeat from run to run. A test then
// adds units with unit() and calls link() before it plans a phase. Units added later need another
// link().
class AiFixture : public ::testing::Test {
protected:
    OrgRecord orgs[8] = {};

    void SetUp() override
    {
        make_fixture_world(20, 16);
        init_order_bus();
        reset_order_ring();
        drop_undo_chance();
        reset_ai_state();
        memset(orgs, 0, sizeof orgs);
        // Orgs 0-3 regiments under brigade 6 (side 0) or 7 (side 1).
        for (int o = 0; o < 8; o++) {
            orgs[o].org_id = 10 + o;
            orgs[o].leader_id = orgs[o].second_leader_id = NO_NOTHING;
            for (int k = 0; k < 4; k++)
                orgs[o].pool_leader_id[k] = NO_NOTHING;
            orgs[o].corps_id = orgs[o].division_id = NO_NOTHING;
            // Ids are 10 plus the index, so 16 and 17 name records 6 and 7. Orgs 0 to 2 belong to
            // the first, 3 to 5 to the second, and the two brigades have no parent.
            orgs[o].brigade_id = o < 6 ? (o < 3 ? 16 : 17) : NO_NOTHING;
            orgs[o].org_level = o < 6 ? ORG_REGIMENT : BRIGADE;
            orgs[o].hq_unit = NO_NOTHING;
        }
        gOrgTable = orgs;
        gNumOrgs = 8;
        gBattleInfo.level = 3;
        gBattleInfo.first_date = {5, 0, 2, 0};
        gBattleInfo.last_date = {5, 0, 2, 9};
        gNumTurnSlots = 0;
        TimeOfDaySlot = 0;
        OrigVictoryPoints[0] = OrigVictoryPoints[1] = 0;
        gVictoryPoints[0] = gVictoryPoints[1] = 0;
        gGlobalAttackThreshold = 0.0f;
        // With a change chance of 0 a strategy already held is kept, so a value preset by a test
        // does not drift with the random numbers.
        gGlobalChangeChance = 0;
        gHqOrderFromGlobalChangeChance = 0;
        gGroupOrderFromHqChangeChance = 0;
        gDefensiveVpWeight = 10;
        gDefensiveMoraleWeight = 15;
        gGlobalStrategy[0] = gGlobalStrategy[1] = NAI_GLOBAL_NONE;
        CurrentTurn = 1;
        CurrentPlayer = 0;
        CurrentPhase = PHASE_BATTLE_FIRST_HALF;
        CurrentUnit = -1;
        GameType = 1;
        HexWorldMode = 1;
        AutoPlay = 1;
        rt_srand(12345);
    }
    void TearDown() override
    {
        AutoPlay = 0;
        reset_ai_state();
        // The table is a member of this fixture object, so the global pointer must not outlive the
        // test.
        gOrgTable = nullptr;
        gNumOrgs = 0;
    }

    // A unit of the side under regiment org (0-5).
    int unit(int side, int type, int x, int y, int org)
    {
        int u = add_fixture_unit(side, type, x, y);
        gUnitDataTable[u].org_id = orgs[org].org_id;
        // The address is the index into orgs, not the id: org 3 gives id 13 and address 3.
        gUnitDataTable[u].org_addr = org;
        gUnitDataTable[u].leader_id = NO_NOTHING;
        gUnitDataTable[u].supply = 10;
        return u;
    }
    void link()
    {
        link_tables(gUnitDataTable, gOrgTable, gUnitTypeTable, gWeaponTable, gLeaderTable, gRankTable,
                    gBranchTable);
    }
};
