// Leader ids and names of new leaders.
#pragma once

struct LeaderRecord;

// Gives the record a fresh leader_id from its side's running counter.
void assign_new_leader_id(LeaderRecord *leader);
// 1 when another leader of the same side bears exactly the record's name.
int is_leader_name_taken(const LeaderRecord *leader);
