// Replacement leaders: six searches in a fixed order, ending with a newly
// made generic leader.
#pragma once

// Puts a new leader at the head of the org (or of the unit's org when the
// unit is valid); 0.
int find_new_leader_for_org(int org, int unit);
int best_leader_in_org_pool(int org);
int find_promotable_subordinate_leader(int org);
int find_leader_in_sibling_pools(int org);
int find_leader_in_same_level_pools(int org);
int find_unassigned_leader(int org);
// Index of the new leader; 99999 when the leader table is at its limit.
int create_generic_leader(int org);
int best_fitting_pool_leader(int org, int branch);
int assign_leader_to_org(int org, int unit, int leader);
void remove_leader_from_org_pool(int leader);
// 1 when the leader's rank fits an org of that side and level for the branch.
int leader_fits(int leader, int side, int level, int branch);
