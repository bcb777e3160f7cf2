// Start-up of the hex-world model: folders, clock, timer 1, the world grid,
// the text tables and the pictures its screens need.
#pragma once

extern int EditorTurn;
extern int TimeOfDaySlot;

void kaz_init();
