// Game-type tests and the modem game state that every layer reads.
#include "shell/game_type.h"

#include "shell/game_state.h"
#include "shell/sound.h"

int modem_game = 0;
int LocalSide = 0;
int gModemMaster = 0;
int gModemDescWait;
int gModemDescDone;
ModemPort *modem_port = nullptr;
int modem_packet_value = 0;

int is_campaign_game()
{
    return GameType >= 10 && GameType <= 15;
}

int is_ai_game_type()
{
    switch (GameType) {
    case 0: case 1: case 2: case 10: case 11: case 12:
        return 1;
    default:
        return 0;
    }
}

int may_player_act(int check_side)
{
    // In a modem game only the player whose side is to move acts (chat
    // sets AutoPlay to 0 on both machines).
    bool refused = (modem_game && (AutoPlay == 1 || LocalSide != CurrentPlayer)) ||
                   (check_side != 0 && AutoPlay == 1 && LocalSide != CurrentPlayer);
    if (refused) {
        play_sound_effect(1051, 1);
        return 0;
    }
    return 1;
}
