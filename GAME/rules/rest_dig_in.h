// Rest, dig-in, the engineers' works and resupply of hex-world units, with
// the R and D order executors.
#pragma once

constexpr int RESUPPLY_OVER = 1040;
constexpr int RESUPPLY_FULL = 1041;
constexpr int RESUPPLY_HALF = 1042;
constexpr int RESUPPLY_QUARTER = 1043;
constexpr int RESUPPLY_NONE = 1044;

int check_can_rest(int unit);
int can_rest(int unit);
int apply_rest(int unit, int choice);
int check_can_dig_in(int unit);
int can_dig_in(int unit);
int check_engineers_can_fortify(int unit);
int engineers_can_fortify(int unit);
int apply_dig_in(int unit, int choice);
void engineers_fortify_hex(int unit);
// unit -1: every unit of CurrentPlayer.
int resupply_cost(int unit, int choice);
void apply_resupply(int unit, int choice);
int resupply_unit(int unit, int choice);
// 0 to 4 by the features of the engineers' hex.
int engineering_work_kind(int unit);
