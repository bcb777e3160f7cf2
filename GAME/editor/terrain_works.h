// What the rules ask of the scenario editor's terrain operations: the
// engineers' works and the wrecking of a taken hex's fortifications. Each
// work takes (column, row, rebuild flag) and answers 1 on success, 0 when
// the terrain cannot take the change.
#pragma once

int add_pontoon_bridge(int column, int row, int rebuild);
int remove_pontoon_bridge(int column, int row, int rebuild);
int add_abatis(int column, int row, int rebuild);
int remove_abatis(int column, int row, int rebuild);
int remove_fort(int column, int row, int rebuild);
int add_ruins(int column, int row, int rebuild);
void wreck_fortifications_in_hex(int hexnum);
