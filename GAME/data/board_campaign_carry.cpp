// The board campaign roster is not carried yet: nothing to restore.
#include "data/board_campaign_carry.h"

int restore_carried_board_tables(int) { return -1; }
