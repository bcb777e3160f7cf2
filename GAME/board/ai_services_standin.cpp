// Stand-in until the computer opponent ends its board half-turn itself:
// the end is only traced.
#include "board/ai_services_standin.h"

#include "shell/game_state.h"
#include "shell/trace_log.h"

void end_ai_turn()
{
    if (AutoPlay >= 1)
        trace_log(LOG_TRACE, "End of AI turn for player=(%d), turn=(%d)", CurrentPlayer, CurrentTurn);
}
