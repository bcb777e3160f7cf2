// The state of the board when a modem battle ends, written to the modem
// log: both machines of one game must write the same line.
#include <cstdint>

#include "board/board_records.h"
#include "board/board_tables.h"
#include "modem/modem_game.h"
#include "modem/modem_log.h"
#include "modem/modem_play.h"
#include "shell/game_state.h"
#include "shell/random.h"

uint32_t board_state_fingerprint()
{
    uint32_t h = 2166136261u;
    auto mix = [&h](int32_t value) {
        for (int i = 0; i < 4; i++)
            h = (h ^ ((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF)) * 16777619u;
    };
    int units = NumOfUnitsOnBoard < 0 ? 0 : NumOfUnitsOnBoard > MAX_UNITS_ON_BOARD ? MAX_UNITS_ON_BOARD
                                                                                   : NumOfUnitsOnBoard;
    mix(units);
    for (int u = 0; u < units; u++) {
        const BoardUnitRecord &r = s_unit_data[u];
        mix(r.hexnum);
        mix(r.men);
        mix(r.morale);
        mix(static_cast<int32_t>(r.status));
        mix(r.move_left);
        // The commander reassignments and the limbered guns.
        mix(r.leader);
        mix(r.formation);
    }
    // Rallies spend them, combats earn them.
    mix(gArmyMoralePoints[0]);
    mix(gArmyMoralePoints[1]);
    mix(CurrentTurn);
    mix(static_cast<int32_t>(get_random_seed()));
    return h;
}

void log_modem_battle_end()
{
    if (!modem_game)
        return;
    modem_log_message("Battle over   turn=%d  board=%08x", CurrentTurn, board_state_fingerprint());
}
