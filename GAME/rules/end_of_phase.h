// The end of a side's phase, of the turn and of the battle.
#pragma once

void end_phase(int side);
