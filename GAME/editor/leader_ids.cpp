// Stand-in until the editor's leader operations are built. The counters
// never hand out an id that the table already holds.
#include "editor/leader_ids.h"

#include <cstring>

#include "data/unit_tables.h"

static int gNextLeaderId[2];

void assign_new_leader_id(LeaderRecord *leader)
{
    int s = leader->side == 1 ? 1 : 0;
    for (int i = 0; gLeaderTable && i < gNumLeaders; i++)
        if (gLeaderTable[i].leader_id < MAX_RECORD_ID && gLeaderTable[i].leader_id > gNextLeaderId[s])
            gNextLeaderId[s] = gLeaderTable[i].leader_id;
    leader->leader_id = ++gNextLeaderId[s];
}

int is_leader_name_taken(const LeaderRecord *leader)
{
    for (int i = 0; gLeaderTable && i < gNumLeaders; i++) {
        const LeaderRecord &l = gLeaderTable[i];
        if (l.leader_id != leader->leader_id && l.side == leader->side &&
            strncmp(l.name, leader->name, sizeof l.name) == 0)
            return 1;
    }
    return 0;
}
