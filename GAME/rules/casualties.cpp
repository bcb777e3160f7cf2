/*
 * Turns fire into losses and losses into score. casualty_fraction reckons what share of the target
 * a volley takes, apply_casualties takes the men off and adds them to the report and battle
 * statistics, and the leader check may follow from there. Once the firing is over,
 * settle_combat_account reads losses and morale states from gAttack and books army morale and
 * victory points for both sides. It uses the men still left in each unit, so it must run after the
 * last volley.
 */
#include "rules/casualties.h"

#include <cmath>

#include "board/combat_helpers.h"
#include "data/battle_info.h"
#include "data/battle_stats.h"
#include "data/terrain_effects.h"
#include "data/terrain_tables.h"
#include "rules/attack_record.h"
#include "rules/combat_spoils.h"
#include "rules/formula_lookups.h"
#include "rules/hex_geometry.h"
#include "rules/hex_occupancy.h"
#include "rules/last_removed_unit.h"
#include "screens/screen_services.h"
#include "shell/config.h"
#include "shell/game_messages.h"
#include "shell/game_state.h"
#include "shell/message_texts.h"
#include "shell/random.h"

// Fields of combat_report that the casualty books add to.
constexpr int CR_MEN_LOST_ATTACKERS = 7;
constexpr int CR_MEN_LOST_DEFENDERS = 8;
constexpr int CR_MORALE_ATTACKERS = 9;
constexpr int CR_MORALE_DEFENDERS = 10;
// Leader counts are split by the side to move, whereas the men lost are split by attacker and
// defender.
constexpr int CR_LDRS_KILLED_MOVER = 13;
constexpr int CR_LDRS_KILLED_OTHER = 14;
constexpr int CR_LDRS_WOUNDED_MOVER = 15;
constexpr int CR_LDRS_WOUNDED_OTHER = 16;

namespace {

// Keeps the index inside the two-entry arrays: a side other than 1 counts as 0.
int side_index(int side) { return side == 1 ? 1 : 0; }

bool infantry_or_cavalry(int cls) { return cls == 1 || cls == 5; }

}  // namespace

// Draws one of the neighbours that lie on the map, within range of the firer and not under the
// firer itself.
int random_scatter_hex(int unit, int target_hex)
{
    const UnitDataRecord *u = unit_rec(unit);
    int range = weapon_range_of(unit);
    int candidates[6];
    int count = 0;
    for (int d = 0; d < 6; d++) {
        int h = neighbour_hexnum(target_hex, d);
        if (h < 0 || h == u->hexnum || hex_distance(u->hexnum, h) > range)
            continue;
        candidates[count++] = h;
    }
    // No neighbour qualifies: the shot falls on the target hex.
    if (count == 0)
        return target_hex;
    return candidates[rt_rand() % count];
}

// Foot or horse on both sides count while the defender has at most twice the attacker's strength:
// 600 against 300 counts, 900 against 300 goes on to the tests below. An attacker of strength 0 is
// refused before the division.
int is_defence_counted(int defender, int attacker)
{
    if (!is_unit_index(attacker))
        return 0;
    int cD = unit_class_of(defender), cA = unit_class_of(attacker);
    double sD = unit_effective_strength(defender), sA = unit_effective_strength(attacker);
    if (infantry_or_cavalry(cD) && infantry_or_cavalry(cA)) {
        if (sA == 0)
            return 0;
        if (sD / sA <= 2)
            return 1;
    }
    if (weapon_range_of(defender) >= 2) {
        if (cA == 3 || sA == 0)
            return 0;
        if (sD / sA <= 2)
            return 1;
    }
    return (cD == 2 || cD == 3 || cD == 4 || cD == 6) ? 1 : 0;
}

// Returns the share of the target's strength lost to one volley, from fire power, cover, relative
// strength and the target's morale result. The flags no_prepared_1 and no_prepared_2 each reduce a
// dug-in target to natural cover.
double casualty_fraction(int target, int firer, int fp, int result, int no_prepared_1, int no_prepared_2)
{
    UnitDataRecord *t = unit_rec(target);
    int c = 0;
    if (WorldHexCell *cell = cell_of_hex(t->hexnum)) {
        const TerrainEffect *e = terrain_effect(t, cell);
        c = (no_prepared_1 == 0 && no_prepared_2 == 0 && t->dug_in) ? e->prepared_cover : e->natural_cover;
    }
    // Each cover point takes 8 percent off the fire, so the limit of 10 leaves a fifth of it.
    if (c > 10)
        c = 10;
    // A sighted weapon cancels cover that protects, but a negative cover value stays in force.
    if (weapon_of(firer)->sighted == 1 && c > 0)
        c = 0;
    // The divisor grows with fire power, so returns diminish: 5000 without cover gives 5000 / 2.5
    // * 0.0001 = 0.2, and 10000 gives only 0.25. With cover 5 the first figure falls to 0.12.
    double base = (fp - c * 8 * 0.01 * fp) / (4 - (10000 - fp) * 0.0001 * 3) * 0.0001;

    int cF = unit_class_of(firer), cT = unit_class_of(target);
    double sF = unit_effective_strength(firer), sT = unit_effective_strength(target);
    // A target without men is overwhelmed: the ratio takes its cap.
    double ratio_q = sT > 0 ? (sF / sT + 2) * 0.25 : 3.0;
    if (ratio_q > 3)
        ratio_q = 3;
    // Firers outside these pairings keep 1.0, so relative strength does not matter for them. Equal
    // strengths give 0.75, and the cap of 3 is reached at ten to one.
    double q = 1.0;
    if ((cF == 1 && cT == 1) || (cF == 5 && cT == 5) || (weapon_range_of(firer) > 1 && weapon_range_of(target) > 1)) {
        q = ratio_q;
    } else if (infantry_or_cavalry(cF)) {
        q = ratio_q;
        if (q > 1)
            q *= 0.75;
    }
    // On level 3 small targets suffer a larger share and big ones a smaller: strength 500 gives
    // 1.5, 1000 gives 1 and 2000 gives 0.6.
    double g = gBattleInfo.level == 3 ? 3000 / (2 * sT + 1000) : 1.0;
    double v = g * q * base;
    if (result == 1)
        v *= 1.25;
    else if (result == 2)
        v *= 1.5;
    // The cap comes before the last two factors, so the result can still reach 0.55 or 0.625.
    if (v > 0.5)
        v = 0.5;
    if (weapon_range_of(target) > 1 && infantry_or_cavalry(cF))
        v *= 1.1;
    if (cF == 3)
        v *= 1.25;
    return v;
}

// The attacker flag tells which side the unit that takes the losses is on. A guard other than 0 or
// NO_NOTHING skips the leader check, and total may be null.
int apply_casualties(int unit, double fraction, int attacker, int guard, int bonus, int *total)
{
    UnitDataRecord *u = unit_rec(unit);
    int cas = round_nearest(unit_effective_strength(unit) * fraction);
    if (total)
        *total += cas;
    u->men -= cas;
    combat_report[attacker ? CR_MEN_LOST_ATTACKERS : CR_MEN_LOST_DEFENDERS] += cas;
    int s = side_index(u->side);
    // A third killed and two thirds wounded, each rounded by itself: 10 casualties give 3 and 7.
    gBattleStats.men_killed[s] += round_nearest(cas * 0.333333);
    gBattleStats.men_wounded[s] += round_nearest(cas * 0.666667);
    credit_enemy_spoils(unit, cas, 0, 4, 0);
    if (guard == 0 || guard == NO_NOTHING)
        return leader_hit_check(unit, fraction, bonus);
    return NO_NOTHING;
}

int leader_hit_check(int unit, double fraction, int bonus)
{
    UnitDataRecord *u = unit_rec(unit);
    double p = (3 * unit_effective_strength(unit) + 1500) * 0.00016666666666666666 * fraction;
    if (bonus)
        p += 0.05;
    if (unit_class_of(unit) == 4)
        p *= 0.5;
    int pct = round_nearest(100 * p);
    int roll = rt_rand() % 100;
    // The roll runs from 0 to 99, so 10 percent hits on 0 to 9. ForceLeaderHit passes whatever the
    // roll.
    if (pct <= roll && ForceLeaderHit == 0)
        return NO_NOTHING;
    // A unit without a leader has nobody to hit.
    LeaderRecord *l = own_leader_of(unit);
    if (!l)
        return NO_NOTHING;
    // Kept before a replacement is sought, so the return value names the leader who was hit.
    int leader = u->leader_addr;
    int wound = rt_rand() % 130;
    l->curr_health -= wound;
    if (l->curr_health < 0)
        l->curr_health = 0;
    bool mover = u->side == CurrentPlayer;
    int s = side_index(u->side);
    if (l->curr_health > 0) {
        combat_report[mover ? CR_LDRS_WOUNDED_MOVER : CR_LDRS_WOUNDED_OTHER] += 1;
        gBattleStats.ldrs_wounded[s] += 1;
    } else {
        combat_report[mover ? CR_LDRS_KILLED_MOVER : CR_LDRS_KILLED_OTHER] += 1;
        gBattleStats.ldrs_killed[s] += 1;
    }
    if (leader_hit_message(unit, leader) == 1)
        find_new_leader_for_org(-1, unit);
    return leader;
}

// Marks the leader by remaining health: dead at 0, sent to hospital up to 40, the player asked
// from 41 to 60, and no message above that.
int leader_hit_message(int unit, int leader)
{
    if (!gLeaderTable || leader < 0 || leader >= gNumLeaders)
        return 0;
    LeaderRecord *l = &gLeaderTable[leader];
    int h = l->curr_health;
    bool own = unit_rec(unit)->side == CurrentPlayer;
    if (h <= 0) {
        game_message(102, 1, 0, message_text(382), "%s", message_text(own ? 14 : 13));
        l->hit = 1;
        return 1;
    }
    if (h <= 40) {
        game_message(102, 1, 0, message_text(382), "%s", message_text(own ? 15 : 16));
        l->hit = 1;
        l->sent_to_hospital = 1;
        return 1;
    }
    if (h <= 60) {
        int answer = game_message(103, own ? 3 : 2, 4, message_text(384), "%s", message_text(own ? 18 : 17));
        l->hit = 1;
        if (answer == 6) {
            l->sent_to_hospital = 1;
            return 1;
        }
        return 0;
    }
    return 0;
}

namespace {

struct SideBooks {
    int weight;    // losses weighed by the share of men already lost
    int penalty;   // for units that broke
    int bonus;     // the enemy's gain from units that broke
    int side;
};

// Slot -1 stands for a unit already off the map, whose last state is read from gLastRemovedUnit.
const UnitDataRecord *snapshot(int slot_unit)
{
    if (slot_unit == -1)
        return &gLastRemovedUnit;
    if (!is_unit_index(slot_unit))
        return nullptr;
    return unit_rec(slot_unit);
}

SideBooks side_books(const int32_t *nums, const int32_t *states, const int32_t *losses, int count)
{
    SideBooks b = {0, 0, 0, -1};
    if (count > 2)
        count = 2;
    for (int i = 0; i < count; i++) {
        const UnitDataRecord *u = snapshot(nums[i]);
        if (!u)
            continue;
        if (b.side < 0)
            b.side = u->side;
        int loss = losses[i];
        // A loss weighs more in a worn unit: 40 lost with 300 of 400 men left adds 40 * 100 / 400
        // = 10, making 50.
        int share = u->orig_men != 0 ? round_nearest((double)loss * (u->orig_men - u->men) / u->orig_men) : 0;
        b.weight += loss + share;
        switch (states[i]) {
        case 1: b.penalty += round_nearest(u->men * 0.1); b.bonus += round_nearest(u->men * 0.2); break;
        case 2: b.penalty += round_nearest(u->men * 0.15); b.bonus += round_nearest(u->men * 0.3); break;
        case 5: b.penalty += round_nearest(u->men * 0.2); b.bonus += round_nearest(u->men * 0.4); break;
        default: break;
        }
    }
    return b;
}

// Victory points are a tenth of the morale award. Side -1, left when no unit was found, books
// nothing.
void book_award(int award, int side, int report_field)
{
    if (side < 0 || side > 1)
        return;
    gArmyMoralePoints[side] += award;
    int v = round_nearest(award * 10 * 0.01);
    gVictoryPoints[side] += v;
    gBattleStats.victory_pts[side] += v;
    combat_report[report_field] += award;
}

}  // namespace

void settle_combat_account(int withhold)
{
    if (gAttack.num_defenders <= 0)
        return;
    SideBooks att = side_books(gAttack.attacker_num, gAttack.attacker_state, gAttack.attacker_losses,
                               gAttack.num_attackers);
    SideBooks def = side_books(gAttack.defender_num, gAttack.defender_state, gAttack.defender_losses,
                               gAttack.num_defenders);
    // With defender weight 100, bonus 90 and penalty 45 against attacker weight 40, the attacker
    // gets 100 + 90 - 30 = 160 and the defender 40 - 45 - 75 = -80.
    int att_award = def.weight + def.bonus - att.penalty - round_nearest(0.75 * att.weight);
    // Withholding stops a gain only; a negative award is booked regardless.
    if (att_award < 0 || withhold == 0)
        book_award(att_award, att.side, CR_MORALE_ATTACKERS);
    int def_award = att.weight + att.bonus - def.penalty - round_nearest(0.75 * def.weight);
    book_award(def_award, def.side, CR_MORALE_DEFENDERS);
    update_turn_display();
}
