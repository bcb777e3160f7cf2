/*
 * Loads the start-up tables from the table folder and joins them by index. For a table with an
 * allocated block the path is the same: count the record lines, replace the block with a cleared
 * one, read the lines into it, and set the global count last. The count and the reader use one
 * line test, so the count serves both as block size and as room. Linking comes after the ranks,
 * branches and unit types are in memory, because it turns their ids into positions in those
 * tables. A later change of order in a table would make these positions stale.
 */
#include "data/text_tables.h"
#include "data/calendar.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/data_paths.h"
#include "data/table_lines.h"
#include "data/terrain_tables.h"
#include "data/turn_time.h"
#include "shell/errors.h"
#include "shell/game_state.h"
#include "shell/sound_tables.h"
#include "shell/video_tables.h"

UnitTypeRecord *gUnitTypeTable;
int gNumUnitTypes;
WeaponRecord *gWeaponTable;
int gNumWeapons;
RankRecord *gRankTable;
int gNumRanks;
BranchRecord *gBranchTable;
int gNumBranches;

namespace {

// A missing column leaves dst as it was, which is an empty string in the cleared block that
// load_one_table hands to the readers.
void text(char *dst, int size, char **c, int n, int i)
{
    if (i < n)
        copy_text(dst, size, c[i]);
}

// Reads every record line of a table into table[0..room); fill stores the
// columns of one line. strip_line_end: the line end is removed first.
template <typename T, typename Fill>
int read_text_table(T *table, const char *path, int room, bool strip_line_end, Fill fill)
{
    int taken = read_lines_in_range(path, 1, MAX_TEXT_TABLE_ID, room, [&](char *line, int pos) {
        // Done before the split, so that a name in the last column, as in the rank table, does not
        // take the line end with it.
        if (strip_line_end)
            remove_chars(line, '\n');
        char *c[MAX_TABLE_COLUMNS];
        int n = split_tab_columns(line, c, MAX_TABLE_COLUMNS);
        fill(table[pos], c, n);
    });
    return taken < 0 ? -1 : 0;
}

// Frees the old block and allocates a cleared one for n records (none for a
// negative n, the count of a file that could not be opened). The count stays
// 0 until the caller has read the records. False when there is no new block.
template <typename T>
bool renew_table(T **table, int *count, int n, const char *failure)
{
    // The pointer and count are reset before the early returns, so a failed load leaves an empty
    // table rather than a freed one. Zero records still get a block of one, which keeps the null
    // test below for a real lack of memory.
    free(*table);
    *table = nullptr;
    *count = 0;
    if (n < 0)
        return false;
    *table = static_cast<T *>(calloc((size_t)(n > 0 ? n : 1), sizeof(T)));
    if (!*table) {
        fatal_error(0, failure, "", 0);
        return false;
    }
    return true;
}

// Counts, renews the block and reads the table.
template <typename T, typename Reader>
void load_one_table(T **table, int *count, const char *name, const char *failure, Reader reader)
{
    char path[260];
    table_file_path(path, sizeof path, name);
    // A file that cannot be opened gives a negative n, which renew_table refuses before the reader
    // is called. The count is set only after the reader returns 0, so loops over the table see
    // nothing of a failed read.
    int n = count_text_table_records(path);
    if (renew_table(table, count, n, failure) && reader(*table, path, n) == 0)
        *count = n;
}

}  // namespace

void table_folder(char *out, int size)
{
    // TablePath DATA\START.TXT has its last backslash at position 4, so 5 characters are kept.
    // With no backslash a drive such as C: is kept, and with neither the folder is empty and names
    // are relative to the current directory. The length is cut to size - 1 to leave room for the
    // closing zero, so size must be at least 1.
    const char *slash = strrchr(TablePath, '\\');
    int len = 0;
    if (slash)
        len = (int)(slash - TablePath) + 1;
    else if (TablePath[0] && TablePath[1] == ':')
        len = 2;
    if (len > size - 1)
        len = size - 1;
    memcpy(out, TablePath, (size_t)len);
    out[len] = 0;
}

void table_file_path(char *out, int size, const char *name)
{
    // The folder already ends in its separator, or is a bare drive or empty, so the name is joined
    // on directly.
    table_folder(out, size);
    int used = (int)strlen(out);
    copy_text(out + used, size - used, name);
}

int count_text_table_records(const char *path)
{
    return count_lines_in_range(path, 1, MAX_TEXT_TABLE_ID);
}

int read_unittype_table(UnitTypeRecord *table, const char *path, int room)
{
    return read_text_table(table, path, room, false, [](UnitTypeRecord &t, char **c, int n) {
        t.id = column_number(c, n, 0);
        text(t.name, sizeof t.name, c, n, 1);
        t.unit_class = column_number(c, n, 2);
        t.move_allowance = column_number(c, n, 3);
        t.stacking_class = column_number(c, n, 4);
        t.sprite = column_number(c, n, 5);
        t.value_6 = column_number(c, n, 6);
        t.value_7 = column_number(c, n, 7);
        t.branch_id = column_number(c, n, 8);
        // Not a column of the file: link_text_tables replaces it with the position of the branch
        // whose id is branch_id.
        t.branch_addr = NO_NOTHING;
        t.has_formations = column_number(c, n, 9);
        t.zone_of_control = column_number(c, n, 10);
        t.spot_range = column_number(c, n, 11);
        t.value_12 = column_number(c, n, 12);
        t.has_size_classes = column_number(c, n, 13);
        t.value_14 = column_number(c, n, 14);
    });
}

int read_weapon_table(WeaponRecord *table, const char *path, int room)
{
    return read_text_table(table, path, room, false, [](WeaponRecord &w, char **c, int n) {
        w.id = column_number(c, n, 0);
        w.value_1 = column_number(c, n, 1);
        w.value_2 = column_number(c, n, 2);
        text(w.name, sizeof w.name, c, n, 3);
        text(w.short_name, sizeof w.short_name, c, n, 4);
        w.fire_value = column_number(c, n, 5);
        w.hand_to_hand_value = column_number(c, n, 6);
        w.morale_effect = column_number(c, n, 7);
        w.full_supply = column_number(c, n, 8);
        w.supply_cost = column_number(c, n, 9);
        w.value_10 = column_number(c, n, 10);
        w.value_11 = column_number(c, n, 11);
        w.value_12 = column_number(c, n, 12);
        for (int i = 0; i < 4; i++)
            w.availability[i] = column_number(c, n, 13 + i);
        w.range = column_number(c, n, 17);
        w.sighted = column_number(c, n, 18);
        w.accuracy_los = column_number(c, n, 19);
        w.accuracy_no_los = column_number(c, n, 20);
        // Distances 0 to 15 sit in columns 21 to 36, so a full weapon row has 37 columns.
        for (int i = 0; i < 16; i++)
            w.fire_by_distance[i] = column_number(c, n, 21 + i);
    });
}

int read_rank_table(RankRecord *table, const char *path, int room)
{
    return read_text_table(table, path, room, true, [](RankRecord &r, char **c, int n) {
        r.id = column_number(c, n, 0);
        text(r.name, sizeof r.name, c, n, 1);
    });
}

int read_branch_table(BranchRecord *table, const char *path, int room)
{
    return read_text_table(table, path, room, false, [](BranchRecord &b, char **c, int n) {
        b.id = column_number(c, n, 0);
        text(b.name, sizeof b.name, c, n, 1);
        for (int k = 0; k < 4; k++)
            text(b.level_word[k], sizeof b.level_word[k], c, n, 2 + k);
        for (int k = 0; k < 4; k++) {
            // Six columns belong to one level, in pairs with side 1 before side 0. For k = 2 they
            // start at column 18: min_rank[1][2] is column 18, min_rank[0][2] is 19, and the
            // maximum for side 0 ends the group at 23.
            int col = 6 + 6 * k;
            b.min_rank[1][k] = column_number(c, n, col);
            b.min_rank[0][k] = column_number(c, n, col + 1);
            b.mid_rank[1][k] = column_number(c, n, col + 2);
            b.mid_rank[0][k] = column_number(c, n, col + 3);
            b.max_rank[1][k] = column_number(c, n, col + 4);
            b.max_rank[0][k] = column_number(c, n, col + 5);
            for (int s = 0; s < 2; s++)
                b.min_rank_addr[s][k] = b.mid_rank_addr[s][k] = b.max_rank_addr[s][k] = NO_NOTHING;
        }
    });
}

// Runs through the whole table without stopping at a match, so the last of several ranks with one
// id wins. An unknown id or a null table gives NO_NOTHING.
static int find_rank_last(const RankRecord *ranks, int id)
{
    int found = NO_NOTHING;
    for (int r = 0; ranks && r < gNumRanks; r++)
        if (ranks[r].id == id)
            found = r;
    return found;
}

// The lengths come from the global counts, not from the arguments, so the arrays passed in must
// hold that many records and the counts must be set first. A null array is skipped. Running it
// again is harmless, as the branch position is reset and the rank positions are overwritten.
int link_text_tables(UnitTypeRecord *unittypes, WeaponRecord *, RankRecord *ranks, BranchRecord *branches)
{
    for (int t = 0; unittypes && t < gNumUnitTypes; t++) {
        unittypes[t].branch_addr = NO_NOTHING;
        // No break here either: the last branch with the id is the one linked, as for ranks.
        for (int b = 0; branches && b < gNumBranches; b++)
            if (branches[b].id == unittypes[t].branch_id)
                unittypes[t].branch_addr = b;
    }
    for (int b = 0; branches && b < gNumBranches; b++) {
        BranchRecord &br = branches[b];
        for (int s = 0; s < 2; s++)
            for (int k = 0; k < 4; k++) {
                br.min_rank_addr[s][k] = find_rank_last(ranks, br.min_rank[s][k]);
                br.max_rank_addr[s][k] = find_rank_last(ranks, br.max_rank[s][k]);
                br.mid_rank_addr[s][k] = find_rank_last(ranks, br.mid_rank[s][k]);
            }
    }
    return 0;
}

void load_tile_info(int reload)
{
    char path[260];
    table_file_path(path, sizeof path, "tileinfo.txt");
    // The sprites hang on the old records, so they must go before renew_table frees the block that
    // holds their pointers. overview_sprite belongs to the terrain graphics and is not freed here.
    if (reload)
        for (int t = 0; gTileDesc && t < gNumTiles; t++) {
            free(gTileDesc[t].half_sprite);
            free(gTileDesc[t].full_sprite);
            gTileDesc[t].half_sprite = gTileDesc[t].full_sprite = nullptr;
        }
    // The file is read once for its count and its records.
    HeldTableFile held(nullptr, path, fopen(path, "rt"));
    int n = count_tile_info_records(path);
    if (!renew_table(&gTileDesc, &gNumTiles, n, "Unable to allocate Tile Info"))
        return;
    if (read_tile_info(gTileDesc, path, n) == 0)
        gNumTiles = n;
    // After a failed read gNumTiles is still 0 and nothing is touched.
    for (int t = 0; t < gNumTiles; t++)
        gTileDesc[t].overview_sprite = gTileDesc[t].half_sprite = gTileDesc[t].full_sprite = nullptr;
}

int load_text_tables()
{
    char path[260];
    table_file_path(path, sizeof path, "terrfx.txt");
    read_terrain_effects(path);

    table_file_path(path, sizeof path, "transfx.txt");
    int n = count_transfx_records(path);
    // read_transfx reports success with 1, unlike the other readers, which is why this table does
    // not go through load_one_table.
    if (renew_table(&gTransFX, &gNumTransFX, n, "Unable to allocate TransFX info") &&
        read_transfx(gTransFX, path, n) == 1)
        gNumTransFX = n;

    load_tile_info(0);
    load_one_table(&gRankTable, &gNumRanks, "rank.txt", "Unable to allocate Rank Table", read_rank_table);
    load_one_table(&gBranchTable, &gNumBranches, "branch.txt", "Unable to allocate Branch Table",
                   read_branch_table);
    load_one_table(&gUnitTypeTable, &gNumUnitTypes, "unittype.txt", "Unable to allocate UnitType Table",
                   read_unittype_table);
    load_one_table(&gWeaponTable, &gNumWeapons, "weapon.txt", "Unable to allocate Weapon Table",
                   read_weapon_table);

    table_file_path(path, sizeof path, "turntime.txt");
    int slots = read_turn_time_table(gTurnTimeTable, path);
    // An unreadable file gives -1 and leaves the former slot count standing for the check that
    // follows.
    if (slots >= 0)
        gNumTurnSlots = slots;
    // The end of a phase divides by the slot count: refuse an empty table now.
    check_turn_slots();

    table_file_path(path, sizeof path, "soundfx.txt");
    load_sound_table(path);
    table_file_path(path, sizeof path, "music.txt");
    read_music_table(path);
    table_file_path(path, sizeof path, "video.txt");
    read_video_table(path);

    // Must stay after the rank, branch and unit type loads, whose counts and records it walks
    // through.
    link_text_tables(gUnitTypeTable, gWeaponTable, gRankTable, gBranchTable);
    return 0;
}
