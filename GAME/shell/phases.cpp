// Least form of the phase switch until the per-phase tables are built: it
// keeps the phase number, the music feed and the turn clock's start.
#include "shell/phases.h"

#include <ctime>

#include "TOLV/program.h"
#include "shell/config.h"
#include "shell/game_state.h"
#include "shell/sound.h"

int gMapViewX, gMapViewY, gMapViewW, gMapViewH;
int gScrollPixelX, gScrollPixelY;

void change_phase(int phase)
{
    music_refill();
    leave_phase(CurrentPhase, phase);
    CurrentPhase = phase;
    if (phase == PHASE_BATTLE_FIRST_HALF || phase == PHASE_BATTLE_SECOND_HALF ||
        phase == 990 || phase == 991)
        setup_battle_phase_windows(phase);
    else
        setup_phase_windows(phase);
    CurrentPhase = phase;
    music_refill();
}

int leave_phase(int, int)
{
    CurrentUnitHex = -1;
    EnemyUnitHex = -1;
    return 0;
}

int setup_phase_windows(int phase)
{
    CurrentPhase = phase;
    return 0;
}

int setup_battle_phase_windows(int)
{
    if (TurnTimeLimit != 0 && TopLevelWindow) {
        TurnStartTime = time(nullptr);
        SetTimer(TopLevelWindow, TIMER_TURN_CLOCK, 500, nullptr);
    }
    return 0;
}

int load_mouse_cursor_areas(int)
{
    return 0;
}

void init_view_defaults()
{
    static int done;
    if (done)
        return;
    done = 1;
    gMapViewW = 634;
    gMapViewH = 362;
    gMapViewX = 3;
    gMapViewY = 3;
    gScrollPixelX = -3;
    gScrollPixelY = -3;
}
