// The end of a side's phase, of the turn and of the battle.
#pragma once
#include "rules/rules_services.h"

void end_of_phase_orders(int unused);
int auto_rest_unmoved_units(int unused);
void start_phase_of_side(int side, int unused);
int bring_in_reinforcements(int side, int turn, int unused);
int any_reinforcements_due(int side, int turn);
void format_reinforcement_line(int unit, int blocked);
int check_victory();
void game_over();
// which 1: the side itself has no unit left; which 0: the other side.
int side_eliminated(int side, int which);
int is_day_night_change();
void reset_units_for_turn(int unused);

extern int gFirstPhaseEnd;
// Set when a removal left a side without units; the phase ends once the
// order that removed the unit has finished.
extern int gSideEliminatedPending;
// Runs the pending end of phase (autosave left out) when no order or end of
// phase is under way.
void finish_side_elimination();
// 1 while end_phase runs.
extern int gInEndPhase;
// The shared line buffer of format_reinforcement_line.
extern char gReinforcementLine[512];
// Test seam: the steps of end_phase as they run (null: none).
typedef void (*EndPhaseStepHook)(const char *step);
extern EndPhaseStepHook gEndPhaseStepHook;
