// A unit's commanders, the command-radius levels and the three views of a
// unit's leader ratings.
#pragma once
#include "rules/rules_services.h"

struct LeaderRecord;

int get_senior_commander_unit(int unit);
int get_immediate_commander_unit(int unit);
int get_senior_commander_org_id(int unit);
int get_immediate_commander_org_id(int unit);

// Each returns its own static buffer, overwritten by the next call.
LeaderRecord *get_effective_leader_ratings(int unit);
LeaderRecord *get_displayed_leader_ratings(int unit);
LeaderRecord *get_unit_leader_record(int unit);

int health_scaled_rating(int rating, int health);
void scale_leader_ratings_by_health(LeaderRecord *leader);
// 1 to go on with a move, 0 to stop (the wounded leader stays).
int check_leader_levels(int unit, int unused);
