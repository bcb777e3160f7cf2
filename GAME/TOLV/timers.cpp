// The two timers of the top-level window: timer 1 (orders, palette
// cycling) and timer 17 (the turn time limit).
#include "TOLV/program.h"

#include "rules/order_bus.h"
#include "screens/screen_windows.h"
#include "shell/config.h"
#include "shell/game_messages.h"
#include "shell/game_state.h"
#include "shell/message_texts.h"
#include "shell/palette.h"

int PaletteTickCount;

static bool in_battle_phase()
{
    return CurrentPhase == PHASE_BATTLE_FIRST_HALF || CurrentPhase == PHASE_BATTLE_SECOND_HALF;
}

void timer_orders_tick()
{
    dispatch_orders();
    if (!in_battle_phase())
        return;
    if (PaletteTickCount & 1)
        cycle_palette();
    if (++PaletteTickCount > 256)
        PaletteTickCount = 0;
}

void timer_turn_clock_tick()
{
    // The clock runs on through the screens over a battle (rest choice,
    // combat report) and across phase changes, but the limit is only
    // enforced while a battle half-turn is being played.
    if (!in_battle_phase())
        return;
    update_turn_display();
    if (TurnTimeLimit == 0)
        return;
    time_t now = gSecondsHook ? gSecondsHook() : time(nullptr);
    if (now - TurnStartTime <= (time_t)TurnTimeLimit * 60)
        return;
    KillTimer(TopLevelWindow, TIMER_TURN_CLOCK);
    game_message(120, 0, 0, message_text(377), "%s", message_text(432));
    post_order(build_end_turn_order(CurrentPlayer));
}
