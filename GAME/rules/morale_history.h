// Unit morale and the morale history: the morale formula, the events that
// spread over a unit, its formations and its side, the clamp and the decay,
// the history modifiers of the combat rules and a combat's global effect.
#pragma once

// Morale-history events.
constexpr int MH_MY_LEADER_HIT = -2;
constexpr int MH_ENEMY_LEADER_HIT = -1;
constexpr int MH_MY_LEADER_DEAD = 0;
constexpr int MH_ENEMY_LEADER_DEAD = 1;
constexpr int MH_MY_LEADER_WOUNDED = 2;
constexpr int MH_ENEMY_LEADER_WOUNDED = 3;
constexpr int MH_MY_UNIT_DESTROYED = 4;
constexpr int MH_ENEMY_UNIT_DESTROYED = 5;
constexpr int MH_MY_UNIT_RETREATED = 6;
constexpr int MH_ENEMY_UNIT_RETREATED = 7;
constexpr int MH_MY_UNIT_ROUTED = 8;
constexpr int MH_ENEMY_UNIT_ROUTED = 9;
constexpr int MH_MY_UNIT_LOST = 10;
constexpr int MH_ENEMY_UNIT_LOST = 11;
constexpr int MH_MY_UNIT_WON = 12;
constexpr int MH_NOTHING = 13;
constexpr int MH_DUG_IN = 14;
constexpr int MH_RESTED = 15;
constexpr int MH_NIGHT_MOVE = 16;
constexpr int MH_FRIENDLY_FIRE = 17;
constexpr int MH_OVER_SUPPLY = 18;
constexpr int MH_MY_UNIT_WON_VP = 19;

// 1..99 (0 with no units); the caller stores it in morale.
int f_calculate_morale(int unit);
// other_unit: 99999 or -1 for none; leader: index in gLeaderTable.
void apply_morale_history_event(int unit, int other_unit, int leader, int event);
void spread_morale_history(int unit, int own, int brigade, int division, int corps, int side);
void limit_morale_history(int unit);
void decay_morale_history(int unit);
int KAZ_f_history_modifier(int unit, int type, int a, int b, int c, int d);
int KAZ_f_global_morale_effect(int attacker, int def_men_now, int def_orig_men, int view, int casualties_us,
                               int casualties_them);
