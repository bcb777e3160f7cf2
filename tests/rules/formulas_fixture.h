// The battle of the formula tests: the rules fixture's clear map with a
// rifle, a carbine, a cannon and a long gun, one leader per unit, and helpers
// to set terrain values, heights and the combat log.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "board/combat_log.h"
#include "board/combat_state.h"
#include "data/battle_info.h"
#include "data/kaz_init.h"
#include "data/turn_time.h"
#include "rules/attack_record.h"
#include "rules_fixture.h"
#include "shell/config.h"
#include "shell/random.h"

// Weapons: 0 rifle (range 1, fire 50, hand-to-hand 40), 1 cannon (range 8,
// by distance 10 x (12 - d)), 2 musket (range 0, fire 30, hand-to-hand 60),
// 3 long gun (range 20, fire 7, sighted).
constexpr int W_RIFLE = 0, W_CANNON = 1, W_MUSKET = 2, W_LONG_GUN = 3;
inline WeaponRecord gFormulaWeapons[4];
inline LeaderRecord gFormulaLeaders[64];

class FormulaBattle : public ::testing::Test {
protected:
    void SetUp() override
    {
        make_fixture_world(30, 30);
        memset(gFormulaWeapons, 0, sizeof gFormulaWeapons);
        WeaponRecord &rifle = gFormulaWeapons[W_RIFLE];
        rifle.id = 1;
        rifle.range = 1;
        rifle.fire_value = 50;
        rifle.hand_to_hand_value = 40;
        WeaponRecord &cannon = gFormulaWeapons[W_CANNON];
        cannon.id = 2;
        cannon.range = 8;
        cannon.fire_value = 3;
        for (int d = 0; d < 16; d++)
            cannon.fire_by_distance[d] = 10 * (12 - d);
        WeaponRecord &musket = gFormulaWeapons[W_MUSKET];
        musket.id = 3;
        musket.fire_value = 30;
        musket.hand_to_hand_value = 60;
        WeaponRecord &gun = gFormulaWeapons[W_LONG_GUN];
        gun.id = 4;
        gun.range = 20;
        gun.fire_value = 7;
        gun.sighted = 1;
        for (int d = 0; d < 16; d++)
            gun.fire_by_distance[d] = 100 + d;
        gWeaponTable = gFormulaWeapons;
        gNumWeapons = 4;
        memset(gFormulaLeaders, 0, sizeof gFormulaLeaders);
        gLeaderTable = gFormulaLeaders;
        gNumLeaders = 0;
        memset(gTerrMods, 0, sizeof gTerrMods);
        memset(&gBattleInfo, 0, sizeof gBattleInfo);
        gBattleInfo.level = 2;
        TimeOfDaySlot = 0;
        memset(gTurnTimeTable, 0, sizeof gTurnTimeTable);
        ForceLeaderHit = 0;
        g_rear_attack = 0;
        g_unit_charging = 0;
        g_fixed_random = 0;
        g_total_men_being_attacked = 0;
        g_morale_check_unit = -1;
        g_hex_coming_from = -1;
        CurrentUnit = EnemyUnit = -1;
        gArmyMoralePoints[0] = gArmyMoralePoints[1] = 0;
        gVictoryPoints[0] = gVictoryPoints[1] = 0;
        command_line_no_combat_log = 0;
        rt_srand(1234);
    }

    void TearDown() override { command_line_no_combat_log = 0; }

    // A unit of full health and organisation (effective strength = men) with
    // a leader of its own whose three ratings are 50.
    int unit(int side, int type, int x, int y, int men, int weapon = W_RIFLE)
    {
        int u = add_fixture_unit(side, type, x, y);
        UnitDataRecord &r = gUnitDataTable[u];
        r.men = r.orig_men = men;
        r.health = r.organization = 100;
        r.morale = 50;
        r.supply = 10;
        r.weapon_addr = weapon;
        r.weapon_id = weapon + 1;
        int l = gNumLeaders++;
        LeaderRecord &ld = gFormulaLeaders[l];
        ld.leader_id = 500 + l;
        ld.side = side;
        ld.influence = ld.leader_org_rating = ld.loyalty = 50;
        ld.curr_health = ld.health_rating = 99;
        r.leader_addr = l;
        r.leader_id = ld.leader_id;
        return u;
    }

    UnitDataRecord &U(int u) { return gUnitDataTable[u]; }
    LeaderRecord &leader_of(int u) { return gLeaderTable[gUnitDataTable[u].leader_addr]; }

    // Terrain values of a hex through a terrain modifier of its own.
    void set_cover(int x, int y, int natural, int prepared, int morale_boost = 0)
    {
        int m = x % NUM_TERR_MODS;
        gTerrMods[m].natural_cover = natural;
        gTerrMods[m].prepared_cover = prepared;
        gTerrMods[m].morale = morale_boost;
        gWorld[x][y].terrain_mod = m;
    }

    // The last n lines of the combat log, oldest first, joined by "|".
    static std::string last_log_entries(int n)
    {
        std::string out;
        const BackLog &log = combat_back_log;
        if (!log.slots)
            return out;
        for (int k = BACK_LOG_SLOTS - n; k < BACK_LOG_SLOTS; k++) {
            int i = (log.current_str + k) % BACK_LOG_SLOTS;
            out += log.slots[i];
            out += "|";
        }
        return out;
    }
};
