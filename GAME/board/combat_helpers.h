// Small routines around a board combat: organisation and health losses,
// the leader combat flag, casualty markers, spoils and hex queries.
#pragma once

// organization -= org_loss, health -= health_loss (a negative loss is a
// gain), never below 0; with clamp never above 99. Then morale and icon.
int set_new_org_and_health(int unit, int org_loss, int health_loss, int unused, int clamp);
void set_leader_combat_flag(int unit, int flag);
// Sets the hex's casualty bit of the unit's type and side the first time a
// unit loses more than its type's threshold there; returns the unit_type.
int mark_hex_casualties(int unit, int men_lost);
void take_spoils(int unit, int supply_amount, int take_supply, int take_weapons, int slot);
int num_of_defenders_remaining_in_hex(int hexnum, int side);
int first_non_artillery_unit_in_hex(int hexnum);

// Per-side tallies that take_spoils adds to (BoardBattleTallies columns).
constexpr int TALLY_SUPPLY_CAPTURED = 5;
constexpr int TALLY_GUNS_CAPTURED = 6;
// Capture tallies (BoardCaptureTallies columns).
constexpr int CAPTURE_SUPPLY_STOCK = 0;
constexpr int CAPTURE_GUNS_STOCK = 1;
extern int combat_report[17];
extern int gSupplyPointsBoard[2];
extern int gGunsPoolBoard[2];
