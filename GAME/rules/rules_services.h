// What the shell and the data layer ask of the hex-world rules.
#pragma once
#include "shell/hex_helpers.h"

struct UnitDataRecord;

// Start-up (kaz_init): the order bus, its number of order targets and the
// victory point settings of tarnwick.ini.
extern int order_target_count;
// Returns 1.
int init_order_bus();
int read_vp_settings();

// After a game or scenario is loaded: the command radii, and the end of
// phase (LoadingGame set) that starts play. The argument is not read.
void update_command_radius();
void end_phase(int unused);
// 1 when that end of phase will turn the clock between day and night with
// the battle going on: it then loads the pictures of the new time itself,
// so that the loader need not load those of the time before.
int load_end_phase_loads_pictures();

// The line-of-sight and fog-of-war switches: what the side to move sees.
void update_spotting(int side);

// Who stands in a hex (at most MAX_STACKED units), for the unit pictures of
// the map.
int unit_effective_strength(int unit);
// Copy the units into out (room for MAX_STACKED records); return the count.
int get_units_in_hex(int x, int y, UnitDataRecord *out);
int get_units_in_hex_arriving_on_turn(int x, int y, UnitDataRecord *out, int turn);

// Enemy units that block a step, for the terrain effects of a move.
// 1 when the hex's first unit belongs to another side and may be seen.
int hex_has_visible_enemy(int side, int x, int y);
// 1 when the hex holds a visible enemy or borders a hex that exerts a zone.
int hex_in_enemy_zone(int side, int hex);

// What the move animation asks of the movement rules: the moving unit's
// picture at a pixel position, and the redraw of the hexes around the start
// of a step without it.
// Draws the unit's sprite at (x, y) into the screen buffer, clipped to the
// map view, when the side at this machine may see it.
void draw_unit_sprite_at(int unit, int x, int y);
// Redraws the hexes of columns x-2 to x+1 and rows y-2 to y+1 around hex
// (inside the map) that lie in view, leaving out skip_unit, and widens the
// bounds (-9999 for none yet) to the pixel rectangle redrawn.
void redraw_hexes_around(int hex, int skip_unit, int *left, int *top, int *right, int *bottom);

// Set while an attack order executes: the combat clip queue takes clips only
// then.
extern int attack_executing;

// The campaign database's search for an org's replacement leader, in the
// rules' own order.
int best_leader_in_org_pool(int org);
int find_promotable_subordinate_leader(int org);
int find_leader_in_sibling_pools(int org);
int find_leader_in_same_level_pools(int org);
int find_unassigned_leader(int org);
// Index of the new leader; 99999 when the leader table is at its limit.
int create_generic_leader(int org);
void remove_leader_from_org_pool(int leader);

// Who may be seen under the fog of war (the shell's map drawing and mouse).
int unit_is_visible(int unit);

// The cycle list of the side to move, rebuilt when a saved game is loaded.
void build_unit_cycle_list(int side);
