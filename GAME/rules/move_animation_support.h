// What the move animation asks of the movement rules on the hex-world
// model: the moving unit's picture at a pixel position, and the redraw of
// the hexes around the start of a step without it.
#pragma once

// Draws the unit's sprite at (x, y) into the screen buffer, clipped to the
// map view, when the side at this machine may see it.
void draw_unit_sprite_at(int unit, int x, int y);
// Redraws the hexes of columns x-2 to x+1 and rows y-2 to y+1 around hex
// (inside the map) that lie in view, leaving out skip_unit, and widens the
// bounds (-9999 for none yet) to the pixel rectangle redrawn.
void redraw_hexes_around(int hex, int skip_unit, int *left, int *top, int *right, int *bottom);
