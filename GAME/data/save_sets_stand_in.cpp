// Stand-in until the save sets are written and read: both only record the
// request in the trace log.
#include "data/save_sets.h"

#include "shell/trace_log.h"

int save_game_set(const char *index_path)
{
    trace_log(LOG_TRACE, "save_game_set (%s) not built", index_path ? index_path : "");
    return 0;
}

int load_game_set(const char *index_path)
{
    trace_log(LOG_TRACE, "load_game_set (%s) not built", index_path ? index_path : "");
    return 0;
}
