// The automatic save of the battle in play at the end of a phase.
#pragma once

void save_recent_game();
