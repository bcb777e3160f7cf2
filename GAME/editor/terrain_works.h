// The terrain works that the rules and the computer opponent ask of the
// editor: pontoon bridges, abatis, forts and ruins. Each takes (column, row,
// rebuild flag) and answers 1 on success, 0 when the terrain cannot take the
// change, leaving the hex and its neighbours as they were.
#pragma once

int add_pontoon_bridge(int column, int row, int rebuild);
int remove_pontoon_bridge(int column, int row, int rebuild);
int add_abatis(int column, int row, int rebuild);
int remove_abatis(int column, int row, int rebuild);
int remove_fort(int column, int row, int rebuild);
int add_ruins(int column, int row, int rebuild);
// After a fight: a fort becomes ruins, abatis are cleared.
void wreck_fortifications_in_hex(int hexnum);
