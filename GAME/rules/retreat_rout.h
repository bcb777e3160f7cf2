// Retreat and rout movement.
#pragma once

// Set while a retreat or flight is being resolved.
extern int gRetreatFleeResult;

void offer_fall_back_move(int unit);
