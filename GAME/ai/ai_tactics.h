// Unit-class tactics of the hex-world computer opponent: fight, defend and
// move orders carried out by a rule chosen by the unit's class.
#pragma once

struct AiOrderRecord;

void class_tactics(AiOrderRecord *order);

void supply_move(AiOrderRecord *copy);
void artillery_fight(AiOrderRecord *copy);
void artillery_defend(AiOrderRecord *copy);
void infantry_defend(AiOrderRecord *copy);
void engineer_action(AiOrderRecord *copy);
void infantry_fight(AiOrderRecord *copy);
void class3_action(AiOrderRecord *copy);
void cavalry_fight(AiOrderRecord *copy);
void cavalry_defend(AiOrderRecord *copy);
void class6_action(AiOrderRecord *copy);
void command_move(AiOrderRecord *copy);

int next_hex_toward_target(const AiOrderRecord *copy, int retry);
int must_fall_back(int unit);
int odds_strong(int attacker, int target);
int odds_fair(int attacker, int target);
int odds_even(int attacker, int target);
int odds_close(int attacker, int target);
int flank_hex(int unit, int from_hex, int to_hex);
