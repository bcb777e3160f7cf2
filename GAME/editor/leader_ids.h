// Leader ids and names of new leaders.
#pragma once

struct LeaderRecord;

constexpr int NO_LEADER_ID = 99999;

// Gives the record its side's next leader_id (above the side's highest);
// 0 after a message when no id is left (the id is then 99999).
int assign_new_leader_id(LeaderRecord *leader);
// 1 when the name is blank, or another leader of the same side bears
// exactly the record's name.
int is_leader_name_taken(const LeaderRecord *leader);
