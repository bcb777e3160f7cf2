// The hex-side connection tools: roads, streams, rivers, walls and rails,
// drawn as chains from the anchor hex to the clicked neighbour.
#pragma once

extern int gConnectAnchor;   // last hex of the current chain, 99999 none

int is_next_to_anchor(int x, int y);
int add_road(int x, int y, int kind, int rebuild);
int remove_road(int x, int y, int rebuild);
int add_stream(int x, int y, int rebuild);
int remove_stream(int x, int y, int rebuild);
int add_river(int x, int y, int rebuild);
int remove_river(int x, int y, int rebuild);
int add_wall(int x, int y, int rebuild);
int remove_wall(int x, int y, int rebuild);
int add_rail(int x, int y, int rebuild);
int remove_rail(int x, int y, int rebuild);
int add_unfinished_rail(int x, int y, int rebuild);
int remove_unfinished_rail(int x, int y, int rebuild);

int set_stream_side(int x, int y, int side);
int set_river_side(int x, int y, int side);
int set_rail_side(int x, int y, int side);
int set_unfinished_rail_side(int x, int y, int side);
int clear_stream_side(int x, int y, int side);
int clear_river_side(int x, int y, int side);
int clear_rail_side(int x, int y, int side);
int clear_unfinished_rail_side(int x, int y, int side);

int is_city_or_edge_side(int x, int y, int direction);
int hex_has_road(int hexnum, int x, int y);
int is_road_class(int cls);
