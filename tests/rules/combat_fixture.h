// The rules fixture with weapons that fire: a musket that needs contact
// (range 0), a rifle for adjacent fire (range 1) and a gun (range 6), the
// combat log captured line by line and the runtime generator seeded.
#pragma once
#include <string>
#include <vector>

#include "board/combat_log.h"
#include "board/combat_state.h"
#include "data/battle_info.h"
#include "data/battle_stats.h"
#include "rules/attack_record.h"
#include "rules/combat_rules.h"
#include "rules/order_bus.h"
#include "rules/order_targets.h"
#include "rules_fixture.h"
#include "shell/config.h"
#include "shell/random.h"
#include "TOLV/program.h"

constexpr int W_MUSKET = 0, W_RIFLE = 1, W_GUN = 2;
inline WeaponRecord gCombatWeapons[3];
inline std::vector<std::string> gCombatLines;

inline void capture_combat_line(int kind, const char *text)
{
    (void)kind;
    std::string s = text;
    gCombatLines.push_back(s);
}

// Index of the first captured line at or after from that starts with text; -1 none.
inline int combat_line(const std::string &text, int from = 0)
{
    for (int i = from; i < (int)gCombatLines.size(); i++)
        if (gCombatLines[i].compare(0, text.size(), text) == 0)
            return i;
    return -1;
}

// The fixture's clock: every reading is one millisecond later, so the
// combat's pauses pass at once and can be measured.
inline DWORD gFixtureTicks;
inline DWORD fixture_tick() { return ++gFixtureTicks; }

inline void make_combat_world(uint32_t seed)
{
    gTickHook = fixture_tick;
    make_fixture_world(20, 20);
    init_order_bus();
    drop_undo_chance();
    memset(gCombatWeapons, 0, sizeof gCombatWeapons);
    for (int i = 0; i < 3; i++) {
        WeaponRecord &w = gCombatWeapons[i];
        w.id = i + 1;
        w.fire_value = 20;
        w.hand_to_hand_value = 20;
        w.full_supply = 10;
        w.supply_cost = 2;
        w.value_10 = 1;
        w.accuracy_los = w.accuracy_no_los = 100;
        for (int d = 0; d < 16; d++)
            w.fire_by_distance[d] = 20;
    }
    gCombatWeapons[W_MUSKET].range = 0;
    gCombatWeapons[W_RIFLE].range = 1;
    gCombatWeapons[W_GUN].range = 6;
    gWeaponTable = gCombatWeapons;
    gNumWeapons = 3;
    memset(&gBattleStats, 0, sizeof gBattleStats);
    memset(&gBattleInfo, 0, sizeof gBattleInfo);
    gBattleInfo.level = 2;
    gBattleInfo.supply[0] = gBattleInfo.supply[1] = 1000;
    gArmyMoralePoints[0] = gArmyMoralePoints[1] = 0;
    gVictoryPoints[0] = gVictoryPoints[1] = 0;
    memset(&gAttack, 0, sizeof gAttack);
    g_artillery_duel = g_fire_at_both = g_withdraw_artillery = g_sighted_weapon = g_shot_on_target = 0;
    charge_flag = 0;
    CurrentPhase = PHASE_BATTLE_FIRST_HALF;
    CurrentPart = 0;
    CurrentTurn = 1;
    GameType = 6;
    rt_srand(seed);
    gCombatLines.clear();
    command_line_no_combat_log = 1;
    gCombatLogHook = capture_combat_line;
}

// A unit with the given weapon, in line formation with full supply.
inline int add_combat_unit(int side, int type, int weapon, int x, int y)
{
    int u = add_fixture_unit(side, type, x, y);
    UnitDataRecord &r = gUnitDataTable[u];
    r.weapon_addr = weapon;
    r.weapon_id = weapon + 1;
    r.formation = 1;
    r.supply = 10;
    return u;
}

inline int men_of(int u) { return gUnitDataTable[u].men; }
