/*
 * Gives a new leader an id and tells whether his name is free on his side. Both scan the leader
 * table and take a missing table as empty. The highest id given out for each side stays in
 * gMaxLeaderId, so the next search starts above it.
 */
#include "editor/leader_ids.h"

#include <cstring>

#include "data/unit_tables.h"
#include "editor/order_of_battle.h"
#include "shell/unit_sprites.h"

int assign_new_leader_id(LeaderRecord *leader)
{
    int s = leader->side == 1 ? 1 : 0;
    int top = gMaxLeaderId[s];
    // Ids above MAX_RECORD_ID are passed over, or one of them would leave the search below no
    // number to try.
    for (int i = 0; gLeaderTable && i < gNumLeaders; i++)
        if (gLeaderTable[i].side == leader->side && gLeaderTable[i].leader_id <= MAX_RECORD_ID &&
            gLeaderTable[i].leader_id > top)
            top = gLeaderTable[i].leader_id;
    // Above the side's highest, and used by no leader of either side (the
    // tables link leaders by id alone).
    for (int id = top + 1; id <= MAX_RECORD_ID; id++) {
        bool used = false;
        for (int i = 0; gLeaderTable && i < gNumLeaders && !used; i++)
            used = gLeaderTable[i].leader_id == id;
        if (!used) {
            gMaxLeaderId[s] = id;
            leader->leader_id = id;
            return 1;
        }
    }
    editor_error_box("No leader id is left for this side.");
    leader->leader_id = NO_LEADER_ID;
    return 0;
}

// A blank name counts as taken. The leader's own record is recognised by its id and skipped, so he
// can be saved under an unchanged name.
int is_leader_name_taken(const LeaderRecord *leader)
{
    if (is_blank(leader->name))
        return 1;
    for (int i = 0; gLeaderTable && i < gNumLeaders; i++) {
        const LeaderRecord &l = gLeaderTable[i];
        if (l.leader_id != leader->leader_id && l.side == leader->side &&
            strncmp(l.name, leader->name, sizeof l.name) == 0)
            return 1;
    }
    return 0;
}
