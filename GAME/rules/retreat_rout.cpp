#include "rules/retreat_rout.h"

// Stand-ins until the retreat and rout rules are built.
int gRetreatFleeResult = 0;

void offer_fall_back_move(int) {}
