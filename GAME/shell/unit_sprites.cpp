/*
 * Cuts the unit pictures into one flat sprite table and draws a unit from it with its marks on
 * top. Loading fills the table from sixteen picture files; drawing turns a unit's record into six
 * attributes, which index the same table through unit_sprite_index. The size attribute compares a
 * unit's strength with a reference for its class, so compute_unit_size_references must run once
 * the unit data is in place and before units are drawn. Missing sprites are tolerated: the lookup
 * falls back to a plainer cell or to none.
 */
#include "shell/unit_sprites.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "screens/screen_services.h"
#include "shell/view_state.h"
#include "rules/rules_services.h"
#include "data/data_services.h"
#include "shell/errors.h"
#include "shell/game_state.h"
#include "shell/pictures.h"

BufferedSprite gUnitSprites[NUM_UNIT_SPRITES];
int gSizeReference[NUM_UNIT_CLASSES];
int gMaxOrgId[2];
int gMaxLeaderId[2];
int TimesDefendedMarkers;

void free_unit_sprites()
{
    for (BufferedSprite &s : gUnitSprites)
        free_buffered_sprite(&s);
}

// A file holds four pictures, each taking two rows of cells: not stacked, then stacked. Picture 5
// is in file 2, and its stacked cells are in row 1 + 2 * 1 = 3. File 4 supplies picture 12 alone,
// as 13 and up are skipped.
void cut_unit_picture_file(const uint8_t *picture, int file, int side, int zoom)
{
    int w = zoom ? HALF_HEX_W : HEX_W, h = zoom ? HALF_HEX_H : HEX_H;
    int pitch = 640;
    for (int p = 4 * (file - 1); p < 4 * file; p++) {
        if (p >= 13)
            continue;
        if (p == 10 && side != 1)
            continue;
        // Pictures 8 to 10 have neither stacked cells nor size variants, and 10 exists for side 1
        // only; those table entries stay uncut.
        bool single = p >= 8 && p <= 10;
        for (int stacked = 0; stacked < 2; stacked++) {
            if (single && stacked)
                continue;
            int y = (stacked + 2 * (p % 4)) * h;
            for (int f = 0; f < 4; f++)
                for (int size = 0; size < 3; size++) {
                    if ((f >= 2 || single) && size > 0)
                        continue;
                    // Columns 0-2 are the sizes of formation 0, columns 3-5 those of formation 1,
                    // and columns 6 and 7 the single cells of formations 2 and 3.
                    int col = f == 0 ? size : f == 1 ? 3 + size : f == 2 ? 6 : 7;
                    BufferedSprite &s = gUnitSprites[unit_sprite_index(p, side, zoom, stacked, f, size)];
                    cut_buffered_sprite(&s, picture, pitch, col * w, y, w, h, 1);
                }
        }
    }
}

void load_unit_sprites()
{
    uint8_t *work = static_cast<uint8_t *>(std::malloc(640 * 480));
    if (!work) {
        fatal_error(0, "Unable to allocate kaz_temp_unit_sprite_buffer", __FILE_NAME__, __LINE__);
        return;
    }
    // Freed only after the work buffer is secured, so a failed allocation leaves the old sprites
    // in use.
    free_unit_sprites();
    // north 1-4, N 1-4, south 1-4, S 1-4.
    static const struct {
        const char *name;
        int side, zoom;
    } kFiles[4] = {{"north", 1, 0}, {"N", 1, 1}, {"south", 0, 0}, {"S", 0, 1}};
    for (const auto &f : kFiles)
        for (int n = 1; n <= 4; n++) {
            char name[32];
            std::snprintf(name, sizeof name, "%s%d.lbm", f.name, n);
            // A picture that fails to load is passed over, and the remaining files are still cut.
            if (load_pics_picture(name, work, 640, 480) != 0)
                continue;
            cut_unit_picture_file(work, n, f.side, f.zoom);
        }
    std::free(work);
}

static const UnitTypeRecord *unit_type_of(const UnitDataRecord &u)
{
    if (!gUnitTypeTable || u.unittype_addr < 0 || u.unittype_addr >= gNumUnitTypes)
        return nullptr;
    return &gUnitTypeTable[u.unittype_addr];
}

// Returns 0 small, 1 middle or 2 large, and 0 whenever the unit, its type or its class is
// unusable. With a reference of 800 a third is 266: strengths up to 266 give 0, 267 to 532 give 1,
// and more gives 2. While the reference is still 0, any positive strength counts as large.
int get_unit_size_class(int unit)
{
    if (!gUnitDataTable || unit < 0 || unit >= gNumUnits)
        return 0;
    const UnitTypeRecord *type = unit_type_of(gUnitDataTable[unit]);
    if (!type || type->has_size_classes == 0)
        return 0;
    int c = type->unit_class;
    if (c < 0 || c >= NUM_UNIT_CLASSES)
        return 0;
    int third = gSizeReference[c] / 3;
    int e = unit_effective_strength(unit);
    if (e <= third)
        return 0;
    // Exactly two thirds counts with the middle class.
    if (e <= 2 * third)
        return 1;
    return 2;
}

void compute_unit_size_references()
{
    int largest[NUM_UNIT_CLASSES] = {};
    for (int i = 0; gUnitDataTable && i < gNumUnits; i++) {
        const UnitDataRecord &u = gUnitDataTable[i];
        const UnitTypeRecord *type = unit_type_of(u);
        if (!type || type->unit_class < 0 || type->unit_class >= NUM_UNIT_CLASSES)
            continue;
        if (u.men > largest[type->unit_class])
            largest[type->unit_class] = u.men;
    }
    // The reference is 80 percent of the largest unit of the class, rounded to the nearest: 1000
    // men give 800, and 334 give 267.
    for (int c = 0; c < NUM_UNIT_CLASSES; c++)
        gSizeReference[c] = (largest[c] * 8 + 5) / 10;
    // The highest ids build on the values already held, so a further call can raise them but not
    // lower them. Ids above MAX_RECORD_ID are ignored.
    for (int i = 0; gOrgTable && i < gNumOrgs; i++) {
        const OrgRecord &o = gOrgTable[i];
        if ((o.side == 0 || o.side == 1) && o.org_id <= MAX_RECORD_ID && o.org_id > gMaxOrgId[o.side])
            gMaxOrgId[o.side] = o.org_id;
    }
    for (int i = 0; gLeaderTable && i < gNumLeaders; i++) {
        const LeaderRecord &l = gLeaderTable[i];
        if ((l.side == 0 || l.side == 1) && l.leader_id <= MAX_RECORD_ID &&
            l.leader_id > gMaxLeaderId[l.side])
            gMaxLeaderId[l.side] = l.leader_id;
    }
}

// Units standing in the hex, counted as the editor's turn view shows them.
static int units_in_hex_for(const UnitDataRecord &u, int column, int row)
{
    UnitDataRecord out[MAX_STACKED];
    // Only the count is wanted; the records land in a local array that is dropped.
    if (u.arrival_turn > 0 && EditorTurn >= 1)
        return get_units_in_hex_arriving_on_turn(column, row, out, EditorTurn);
    return get_units_in_hex(column, row, out);
}

// Indexes the unit table unchecked, so the caller must have validated the unit first, as draw_unit
// does.
void get_unit_display_attributes(int unit, int column, int row, int *picture, int *side,
                                 int *zoom, int *stacked, int *formation, int *size)
{
    const UnitDataRecord &u = gUnitDataTable[unit];
    const UnitTypeRecord *type = unit_type_of(u);
    *picture = type ? type->sprite : 0;
    *side = u.side;
    *zoom = gHalfZoom ? 1 : 0;
    *stacked = units_in_hex_for(u, column, row) >= 2 ? 1 : 0;
    // State 2 overrides the unit's own formation, and the size is 0 because formation 2 has a
    // single cell.
    if (u.state == 2) {
        *formation = 2;
        *size = 0;
    } else {
        *formation = u.formation;
        *size = get_unit_size_class(unit);
    }
}

const BufferedSprite *unit_sprite_for(int picture, int side, int zoom, int stacked, int formation,
                                      int size)
{
    if (picture < 0 || picture >= NUM_UNIT_PICTURES || side < 0 || side > 1 || zoom < 0 ||
        zoom > 1 || stacked < 0 || stacked > 1 || formation < 0 || formation > 3 || size < 0 ||
        size > 2)
        return nullptr;
    const BufferedSprite *s = &gUnitSprites[unit_sprite_index(picture, side, zoom, stacked, formation, size)];
    if (s->pixels)
        return s;
    // Needed in normal play too: formation 3 has no size variants, so a large unit in it lands
    // here. The fallback also drops the stacked flag, not just the size.
    s = &gUnitSprites[unit_sprite_index(picture, side, zoom, 0, formation, 0)];
    return s->pixels ? s : nullptr;
}

static void draw_mark(const BufferedSprite &s, uint8_t *dest, int x, int y, const ClipRect *clip)
{
    if (s.pixels)
        put_buffered_sprite(0, &s, dest, x, y, 640, clip);
}

// Draws nothing unless the unit stands in the given hex, has arrived and is visible. On those
// early returns *out_x and *out_y are left untouched, so a caller that reads them must set them
// beforehand.
void draw_unit(int unit, uint8_t *dest, int *out_x, int *out_y, int column, int row,
               int no_movement_marker)
{
    if (!gUnitDataTable || unit < 0)
        return;
    if (!(unit < gNumUnits)) {
        assert_failed(0, "unit_num < gNumUnits", __FILE_NAME__, __LINE__);
        return;
    }
    const UnitDataRecord &u = gUnitDataTable[unit];
    // In edit mode only the units arriving on exactly the turn being edited are shown; in play,
    // those with no arrival still pending.
    if (gEditMode ? u.arrival_turn != EditorTurn : u.arrival_turn > 0)
        return;
    if (u.hexnum != column * 100 + row)
        return;
    if (unit_hidden_while_attaching(unit))
        return;
    if (!unit_is_visible(unit))
        return;
    int x = 0, y = 0;
    if (gHalfZoom)
        hex_to_screen_zoomed(column, row, &x, &y);
    else
        hex_to_screen_pos(column, row, &x, &y);
    if (out_x)
        *out_x = x;
    if (out_y)
        *out_y = y;

    int picture, side, zoom, stacked, formation, size;
    get_unit_display_attributes(unit, column, row, &picture, &side, &zoom, &stacked, &formation,
                                &size);
    // The side indexes the mark tables below, so a bad one has to stop here.
    if (side < 0 || side > 1)
        return;
    ClipRect clip = map_view_exclusive_clip();
    // At night a lone unit shows just a mark for its side, without flag, defence or movement
    // marks. The current unit and stacked units are drawn in full.
    if (is_night_time() && unit != CurrentUnit && !stacked) {
        draw_mark(gNightUnitSprites[zoom][side], dest, x, y, &clip);
        return;
    }
    if (const BufferedSprite *s = unit_sprite_for(picture, side, zoom, stacked, formation, size))
        put_buffered_sprite(0, s, dest, x, y, 640, &clip);

    const UnitTypeRecord *type = unit_type_of(u);
    // The stacking class selects where the marks go, and matters only in a stack; a lone unit uses
    // position 0.
    int pos = stacked && type ? type->stacking_class : 0;
    if (!(pos >= 0 && pos < 3)) {
        assert_failed(0, "pos>=0&&pos<3", __FILE_NAME__, __LINE__);
        return;
    }
    // 99999 means attached to no organisation. A bad index is reported, but the remaining marks
    // are still drawn.
    if (u.attached_id != 99999) {
        if (!(u.attached_addr >= 0 && u.attached_addr < gNumOrgs) || !gOrgTable) {
            assert_failed(0,
                          "gUnitDataTable[unit_num].attached_addr>=0&&gUnitDataTable[unit_num]."
                          "attached_addr<gNumOrgs",
                          __FILE_NAME__, __LINE__);
        } else {
            int leader = gOrgTable[u.attached_addr].leader_addr;
            bool known = gLeaderTable && leader >= 0 && leader < gNumLeaders &&
                         gLeaderTable[leader].known;
            // An opposing leader's flag appears only once that leader is known.
            if (u.side == CurrentPlayer || known)
                draw_mark(gLeaderFlagSprites[zoom][side][pos], dest, x, y, &clip);
        }
    }
    if (u.defences_this_turn > 0 && TimesDefendedMarkers) {
        // There are three marks, so the third stands for three or more: 5 defences use index 2.
        int n = u.defences_this_turn < 3 ? u.defences_this_turn : 3;
        draw_mark(gDefendedSprites[zoom][side][pos][n - 1], dest, x, y, &clip);
    }
    if (u.dug_in)
        draw_mark(gDugInSprites[zoom][side][pos], dest, x, y, &clip);
    if (!no_movement_marker)
        draw_movable_unit_marker(unit, dest, x, y);
}
