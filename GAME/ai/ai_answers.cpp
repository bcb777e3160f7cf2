// The computer's answers to the game messages that it must answer.
#include "ai/ai_board.h"
#include "ai/ai_turn.h"

#include "ai/ai_units.h"
#include "shell/random.h"
#include "shell/system_message_box.h"

// Turns a message code into the computer's answer. Some codes have a fixed answer, some are drawn
// by chance with percent, which gives 0 to 99, and 111 and 112 weigh a morale cost against the
// side's pool. Each call resets ai_last_refusal_code, and only 113, 114 and 117 set it again, so
// it must be read before the next call.
static int percent() { return rt_rand() * 100 / 32768; }

int get_ai_message_box_choice(int code, const char *text)
{
    ai_last_refusal_code = -1;
    if (code < 99 || code > 117)
        return 1;
    switch (code) {
    case 99:
        system_message_box("Got an unexpected message\nTime to do some debugging.\nHere is the message \n(%s)",
                           text ? text : "");
        return 1;
    case 100:
        system_message_box("Got a RM_NO_ACTION.  Shouldn't have.\nHere is the message \n(%s)", text ? text : "");
        return 1;
    case 101:
    case 108:
        return 7;
    case 103:
    case 110:
        return 6;
    case 104:
    case 109:
        return 2346;
    case 105:
        return 2347;
    case 106:
        // Draws of 0 to 95 give 7, about 96 in 100.
        return percent() < 96 ? 7 : 6;
    case 107:
    case 116:
        return percent() > 90 ? 7 : 6;
    case 111:
    case 112: {
        // The side of CurrentUnit in the live model.
        int side = CurrentPlayer;
        if (HexWorldMode && ai_unit_index(CurrentUnit))
            side = gUnitDataTable[CurrentUnit].side;
        else if (!HexWorldMode && ai_board_unit_side(CurrentUnit) >= 0)
            side = ai_board_unit_side(CurrentUnit);
        int pool = side == 0 || side == 1 ? gArmyMoralePoints[side] : 0;
        // The division drops the remainder: a pool of 43 counts as 10, so a cost of 9 gets 6 and a
        // cost of 10 gets 7.
        return pool / 4 > gPendingMoraleCost ? 6 : 7;
    }
    case 113:
    case 114:
    case 117:
        ai_last_refusal_code = code;
        return 1;
    default:
        return 1;
    }
}
