// The totals of a combat and the combat report that shows them, and the
// casualty mark a hit leaves in a hex.
#pragma once

// combat_report (board/combat_helpers.h) fields.
constexpr int CREP_ATTACKER = 0;
constexpr int CREP_ATT_BEFORE = 3;
constexpr int CREP_DEF_BEFORE = 4;
constexpr int CREP_ATT_AFTER = 5;
constexpr int CREP_DEF_AFTER = 6;
constexpr int CREP_MEN_LOST_ATT = 7;
constexpr int CREP_MEN_LOST_DEF = 8;

// Set by the combat report screen when the player closes the report.
extern int g_combat_report_done;

// 1 when the after_combat_report option asks for a report now.
int combat_report_wanted();
void show_combat_report_if_wanted();
void mark_casualty_hex(int unit, int hex, int force);
