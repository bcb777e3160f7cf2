// Lines of sight: the hexes between two hex centres, whether the heights
// along them block the view, and the fire-range and visibility marks.
#pragma once

struct LosHexRecord {
    int x, y;
    int r;       // axial row
    int spine;   // 1 for the two hexes of a spine pair
    int skip;    // 1 for a record that a pair replaces
};

// A line of distance n takes at most about 2n records; the longest line of
// a 100 by 100 map is under 200 hexes.
constexpr int MAX_LOS_HEXES = 512;

extern LosHexRecord gLosHex[MAX_LOS_HEXES];
extern int gNumLosHexes;
extern int gLosDisplay;
extern int gLosPathDisplay;
extern int gLosClearDisplay;

int build_los_hex_line(int from_hex, int to_hex, int mark);
int los_clear(int x1, int y1, int x2, int y2);
int obstacle_clears(int HH, int hp, int LH, int dH, int dL);
int corner_line(int dx, int dr, int g);
int has_los(int unit, int hex);
int has_los_between_hexes(int x1, int y1, int x2, int y2);
// Direction 0-5 of the first hex of the line that borders the start; 0
// for a hex toward itself.
int direction_toward_hex(int from_hex, int to_hex);
void mark_visible_hexes(int unit);
void clear_visible_hex_marks();
