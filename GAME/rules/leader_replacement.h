// Replacement leaders: six searches in a fixed order, ending with a newly
// made generic leader.
#pragma once
#include "rules/rules_services.h"

// Puts a new leader at the head of the org (or of the unit's org when the
// unit is valid); 0.
int find_new_leader_for_org(int org, int unit);
int best_fitting_pool_leader(int org, int branch);
int assign_leader_to_org(int org, int unit, int leader);
// 1 when the leader's rank fits an org of that side and level for the branch.
int leader_fits(int leader, int side, int level, int branch);
