// Leader ids and names of new leaders.
#pragma once
#include "editor/editor_services.h"   // assign_new_leader_id, is_leader_name_taken

struct LeaderRecord;

constexpr int NO_LEADER_ID = 99999;
