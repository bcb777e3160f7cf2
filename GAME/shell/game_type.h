// Tests of the game type and of whether the player at this machine may act.
#pragma once

// 1 when GameType is 10 to 15.
int is_campaign_game();
// 1 when GameType is 0, 1, 2, 10, 11 or 12 (a game with a computer side).
int is_ai_game_type();
// 0 (with error sound 1051) when the computer plays the side to move in a
// modem game, or when check_side is set, the computer plays and LocalSide
// is not CurrentPlayer; else 1.
int may_player_act(int check_side);
