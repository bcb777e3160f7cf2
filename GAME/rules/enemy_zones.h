// Enemy units that block a step and the zones they exert.
#pragma once

// 1 when the hex's first unit belongs to another side and may be seen.
int hex_has_visible_enemy(int side, int x, int y);
// 1 when a visible enemy there exerts a zone: a unit of the hex has a zone
// type and stands in line (or has only one formation).
int hex_exerts_zone(int side, int x, int y);
// 1 when the hex holds a visible enemy or borders a hex that exerts a zone.
int hex_in_enemy_zone(int side, int hex);
// Between these (nested as they like) the map's units stand still, so the
// answers above are kept per hex; a flood opens one.
void begin_zone_memo();
void end_zone_memo();
