// Least form of the end of a phase: the pending order stops being undoable,
// the clock turns (928 to 929, or 929 to the next turn and time slot) and the
// new phase goes to the person or the computer by the game type. Rest,
// reinforcements, victory points and the end of the battle come later.
#include "rules/end_of_phase.h"

#include "data/battle_info.h"
#include "data/kaz_init.h"
#include "data/turn_time.h"
#include "rules/order_bus.h"
#include "rules/order_executors.h"
#include "shell/game_state.h"

static void turn_the_clock()
{
    if (CurrentPhase == PHASE_BATTLE_FIRST_HALF) {
        CurrentPhase = PHASE_BATTLE_SECOND_HALF;
        CurrentPart = 1;
        CurrentPlayer = gBattleInfo.first_player == 0 ? 1 : 0;
        return;
    }
    CurrentPlayer = gBattleInfo.first_player;
    CurrentTurn++;
    if (gNumTurnSlots > 0)
        TimeOfDaySlot = (TimeOfDaySlot + 1) % gNumTurnSlots;
    CurrentPhase = PHASE_BATTLE_FIRST_HALF;
    CurrentPart = 0;
}

// 1 when the computer plays the phase now open.
static int computer_plays_phase()
{
    switch (GameType) {
    case 0:
    case 10:
        return CurrentPart == 1;
    case 1:
    case 11:
        return CurrentPart == 0;
    case 2:
    case 12:
        return 1;
    default:
        return 0;
    }
}

void end_phase(int)
{
    drop_undo_chance();
    if (CurrentPhase != PHASE_BATTLE_FIRST_HALF && CurrentPhase != PHASE_BATTLE_SECOND_HALF)
        return;
    turn_the_clock();
    AutoPlay = computer_plays_phase();
}

void execute_end_turn_order(const int *)
{
    end_phase(-1);
}
