/*
 * Answers phase and game type questions straight from the globals CurrentPhase and GameType.
 */
#include "screens/phase_tests.h"

#include "shell/game_state.h"

int is_phase_930_931()
{
    return CurrentPhase == 930 || CurrentPhase == 931;
}

int is_editor_or_campaign_game()
{
    return GameType == 3 || (GameType >= 10 && GameType <= 15);
}

void end_of_move_stub() {}
