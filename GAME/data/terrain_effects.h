// What a hex means to a given unit: the combined effect of its tile,
// features and terrain modifier, the cost of a step into a neighbour, and the
// entry and hex-side crossing tests.
#pragma once

struct UnitDataRecord;
struct WorldHexCell;
struct TerrainEffect;

// Each returns a record owned by the operation, overwritten by its next call.
TerrainEffect *terrain_effect(const UnitDataRecord *unit, const WorldHexCell *cell);
TerrainEffect *hex_move_effect(const UnitDataRecord *unit, const WorldHexCell *dest,
                               const WorldHexCell *source, int mode);
TerrainEffect *terrain_effect_any_formation(const UnitDataRecord *unit, const WorldHexCell *target,
                                            const WorldHexCell *own);

// Between these (nested as they like) neither the tables nor the map's
// terrain change, so terrain_effect keeps its answer per cell; a flood opens one.
void begin_terrain_memo();
void end_terrain_memo();

int can_cross_hex_side(const UnitDataRecord *unit, const WorldHexCell *cell, const WorldHexCell *neighbour);
int can_enter_hex(int column, int row, const UnitDataRecord *unit, int mode, const TerrainEffect *effect);
int hex_side_crossing_id(const WorldHexCell *dest, const WorldHexCell *source);
int count_adjacent_enemy_hexes(int unit_index);
void right_click_empty_hex(int a, int b, int c);

// Direction 0-5 in which cell b lies seen from cell a, or 99999 when they are
// not neighbours.
int cell_direction(const WorldHexCell *a, const WorldHexCell *b);
