/*
 * Fills the terrain tables from tab-separated text and answers lookups of feature combinations.
 * The effect table is a fixed array that its reader clears and fills itself; the other two readers
 * fill a block the caller has sized with the matching count function. read_transfx leaves its
 * records sorted by feature, and the lookups depend on that, since they search gTransFX by halving
 * over gNumTransFX records. Until the caller has set both that pointer and that count, a lookup
 * finds nothing.
 */
#include "data/terrain_tables.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/table_lines.h"
#include "shell/game_state.h"

TerrainEffect gTerrFX[NUM_TERRAIN_EFFECT_IDS][NUM_TERRAIN_UNIT_CLASSES][NUM_FORMATIONS];
TransFxRecord *gTransFX;
int gNumTransFX;
TileDesc *gTileDesc;
int gNumTiles;

// The file is opened before the table is cleared, so a failure returns -1 and leaves the old
// effects in place.
int read_terrain_effects(const char *file_name)
{
    FILE *f = fopen(file_name, "rt");
    if (!f) {
        report_file_not_found(file_name);
        return -1;
    }
    memset(gTerrFX, 0, sizeof gTerrFX);
    for (auto &by_id : gTerrFX)
        for (auto &by_class : by_id)
            for (TerrainEffect &e : by_class)
                e.ID = NO_NOTHING;

    char line[TABLE_LINE_BUFFER];
    while (read_table_line(f, line, sizeof line)) {
        int lead = leading_number(line);
        // Effect id 0 is valid but fails the 1 to 9999 test, so its rows are let in by their first
        // four characters, 0000.
        if (!((lead >= 1 && lead <= 9999) || strncmp(line, "0000", 4) == 0))
            continue;
        char *c[MAX_TABLE_COLUMNS];
        int n = split_tab_columns(line, c, MAX_TABLE_COLUMNS);
        if (n < 4)
            continue;
        int id = leading_number(c[0]);
        int cls = leading_number(c[2]);
        int form = leading_number(c[3]);
        // Rows beyond the table's three ranges are left out.
        if (id < 0 || id >= NUM_TERRAIN_EFFECT_IDS || cls < 0 || cls >= NUM_TERRAIN_UNIT_CLASSES || form < 0 ||
            form >= NUM_FORMATIONS)
            continue;
        TerrainEffect &e = gTerrFX[id][cls][form];
        e.ID = id;
        e.unit_class = cls;
        e.formation = form;
        // The record is written as a run of words: column 5 goes to word 3 (crossing_cost) and
        // column 26 to word 24 (defend_health). Columns missing from a short row keep their value,
        // which is 0 unless an earlier row had the same three keys.
        int32_t *words = &e.ID;
        for (int col = 5; col <= 26 && col < n; col++)
            words[col - 2] = leading_number(c[col]);
    }
    fclose(f);
    return 0;
}

int count_transfx_records(const char *file_name)
{
    return count_lines_in_range(file_name, 1, 999999);
}

int compare_transfx(const void *a, const void *b)
{
    // Comparing instead of subtracting keeps the order right where a difference would overflow an
    // int.
    int fa = static_cast<const TransFxRecord *>(a)->feature;
    int fb = static_cast<const TransFxRecord *>(b)->feature;
    return fa < fb ? -1 : (fa > fb ? 1 : 0);
}

int read_transfx(TransFxRecord *table, const char *file_name, int room)
{
    int n = read_lines_in_range(file_name, 1, 999999, room, [&](char *line, int pos) {
        char *c[8];
        int k = split_tab_columns(line, c, 4);
        TransFxRecord &r = table[pos];
        r.feature = leading_number(c[0]);
        r.effect_id = column_number(c, k, 1);
        r.picture = column_number(c, k, 2);
        r.sight_block = column_number(c, k, 3);
    });
    if (n < 0)
        return -1;
    // find_transfx needs ascending features. The order of two rows with the same feature is not
    // settled by qsort, so either may answer a lookup.
    qsort(table, (size_t)n, sizeof *table, compare_transfx);
    return 1;
}

int count_tile_info_records(const char *file_name)
{
    return count_lines_in_range(file_name, 1, 9999);
}

static void read_key_list(const char *text, int32_t *out)
{
    for (int i = 0; i < 4; i++)
        out[i] = nth_list_number(text, i);
}

int read_tile_info(TileDesc *table, const char *file_name, int room)
{
    int n = read_lines_in_range(file_name, 1, 9999, room, [&](char *line, int pos) {
        TileDesc &t = table[pos];
        // The defaults go in first because the column tests below leave a field alone when the
        // line is too short to hold it.
        memset(&t, 0, sizeof t);
        t.graphic_page = t.graphic_col = t.graphic_row = NO_NOTHING;
        memset(t.variants, 99, sizeof t.variants);
        for (int i = 0; i < 4; i++)
            t.road_keys[i] = t.stream_keys[i] = t.rail_keys[i] = 5555555;

        char *c[MAX_TABLE_COLUMNS];
        int k = split_tab_columns(line, c, 16);
        t.id = leading_number(c[0]);
        if (k > 1) t.features = leading_number(c[1]);
        if (k > 3) t.graphic_page = leading_number(c[3]);
        if (k > 4) t.graphic_col = leading_number(c[4]);
        if (k > 5) t.graphic_row = leading_number(c[5]);
        if (k > 6) t.elevation_key = leading_number(c[6]);
        if (k > 7)
            for (int i = 0; i < 4; i++)
                t.variants[i] = (uint8_t)nth_list_number(c[7], i);
        if (k > 8) t.overlay = leading_number(c[8]);
        if (k > 9) read_key_list(c[9], t.road_keys);
        if (k > 10) t.water_key = leading_number(c[10]);
        if (k > 11) read_key_list(c[11], t.stream_keys);
        if (k > 12) read_key_list(c[12], t.rail_keys);
        if (k > 13) t.wall_key = leading_number(c[13]);
        if (k > 14) t.fort_key = leading_number(c[14]);
        if (k > 15) t.reserved = leading_number(c[15]);
    });
    return n < 0 ? -1 : 0;
}

// The record of a feature combination in the sorted table, or null.
static const TransFxRecord *find_transfx(int feature)
{
    // With no records hi starts at -1 and the loop never runs. For features 1, 2, 4, 8 and a
    // search for 8, mid goes 1, 2, 3 and the last one matches.
    int lo = 0, hi = gNumTransFX - 1;
    while (gTransFX && lo <= hi) {
        int mid = (lo + hi) / 2;
        if (gTransFX[mid].feature == feature)
            return &gTransFX[mid];
        if (gTransFX[mid].feature < feature)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return nullptr;
}

int transfx_effect_id(int feature)
{
    const TransFxRecord *r = find_transfx(feature);
    return r ? r->effect_id : NO_NOTHING;
}

int transfx_flag(int features)
{
    const TransFxRecord *r = find_transfx(features);
    return r ? r->sight_block != 0 : 0;
}

int split_feature_bits(int features, int *out, int *count)
{
    static const int kBits[20] = {1,    2,    4,     8,     16,    32,    64,    128,    256,    512,
                                  1024, 2048, 4096,  131072, 16384, 32768, 65536, 8192, 262144, 524288};
    // A combination with its own effect id stays whole; the upper limit 99998 shuts out
    // NO_NOTHING, the answer for a missing record. Otherwise the known bits are listed in the
    // order of kBits, not by size: 5 gives 1 and 4, but 8192 + 131072 gives 131072 first. Bits
    // outside kBits are dropped, and out needs room for 20 entries.
    int id = transfx_effect_id(features);
    *count = 0;
    if (id >= 1 && id <= 99998) {
        out[(*count)++] = features;
        return *count;
    }
    for (int bit : kBits)
        if (features & bit)
            out[(*count)++] = bit;
    return *count;
}
