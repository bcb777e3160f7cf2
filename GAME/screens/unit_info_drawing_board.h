// The board model's unit panel contents.
#pragma once

struct BoardLeaderRecord;

void draw_panel_background_board(int side, int x, int y);
void draw_panel_group_board(int group, int side, int x, int y);
// The rating value of a board leader that gives his stars.
int board_leader_star_value(const BoardLeaderRecord &leader);
