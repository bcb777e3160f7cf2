// The .udt, .org and .ldr files: tab-separated, one record a line.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "data/data_paths.h"
#include "data/table_lines.h"
#include "data/unit_tables.h"
#include "data/world_grid.h"
#include "shell/errors.h"
#include "shell/game_state.h"

namespace {

// Sorts record lines from header and other lines by the leading number. Counting and reading both
// go through it, so a count matches what the reader would store, given enough room.
bool is_record_line(const char *line)
{
    int v = leading_number(line);
    return v >= 1 && v <= MAX_RECORD_ID;
}

// A missing column gives an empty string; size must be at least 1.
void col_text(char *dst, int size, char **cols, int n, int i)
{
    if (i < n)
        copy_text(dst, size, cols[i]);
    else
        dst[0] = 0;
}

// Values other than 0 and 1 count as 0, so a damaged column cannot set a flag.
int flag01(int v)
{
    return (v == 0 || v == 1) ? v : 0;
}

// Column numbers here mirror the order in write_unit_data; a column added to one must be added to
// the other at the same place, or saved units read back shifted.
void fill_unit(UnitDataRecord &u, char **c, int n)
{
    memset(&u, 0, sizeof u);
    // The addr fields are not in the file, so a fresh record starts with none of them resolved.
    u.org_addr = u.unittype_addr = u.weapon_addr = u.leader_addr = u.attached_addr = NO_NOTHING;
    u.unit_id = column_number(c, n, 0);
    u.org_id = column_number(c, n, 1);
    col_text(u.name, sizeof u.name, c, n, 2);
    col_text(u.command_name, sizeof u.command_name, c, n, 3);
    u.unittype_id = column_number(c, n, 4);
    u.weapon_id = column_number(c, n, 5);
    u.leader_id = column_number(c, n, 6);
    u.organization = column_number(c, n, 7);
    u.health = column_number(c, n, 8);
    u.morale = column_number(c, n, 9);
    u.quality = column_number(c, n, 10);
    u.experience = column_number(c, n, 11);
    u.hexnum = column_number(c, n, 12);
    u.arrival_turn = column_number(c, n, 13);
    u.supply = column_number(c, n, 14);
    u.move_points = column_number(c, n, 15);
    if (n > 16) {
        // Quotes go first, since a leading one would stand before the number.
        remove_chars(c[16], '"');
        int m = leading_number(c[16]);
        int div = 100000;
        // Takes one decimal digit for each of the six entries, highest first: 10203 gives 0, 1, 0,
        // 2, 0, 3.
        for (int d = 0; d < 6; d++, div /= 10)
            u.attacked_from[d] = (uint8_t)((m / div) % 10);
        // The first entry takes all that is left above the lower five digits, so 1234567 gives 12,
        // 3, 4, 5, 6, 7. That lets a first entry of two digits survive a save and a load, while
        // the other five must stay within 0 to 9.
        u.attacked_from[0] = (uint8_t)(m / 100000);
    }
    u.state = column_number(c, n, 17);
    u.formation = column_number(c, n, 18);
    u.side = column_number(c, n, 19);
    u.orig_men = column_number(c, n, 20);
    u.men = column_number(c, n, 21);
    u.attached_id = column_number(c, n, 22);
    u.reserved = column_number(c, n, 23);
    u.defences_this_turn = column_number(c, n, 24);
    u.dug_in = column_number(c, n, 25);
    u.unit_times_fired = column_number(c, n, 26);
    u.morale_history = column_number(c, n, 27);
    u.senior_cmd_level = column_number(c, n, 28);
    u.immediate_cmd_level = column_number(c, n, 29);
    u.retreat_mode = column_number(c, n, 30);
    u.marks = column_number(c, n, 31);
    u.turn_flags = column_number(c, n, 32);
    u.spotted = column_number(c, n, 33);
    u.retreat_hex = column_number(c, n, 34);

    // Hex 1234 becomes column 12, row 34. enter_unit_in_grid uses these two as grid indexes, so
    // they are set before the unit is entered.
    u.arrx = u.hexnum / 100;
    u.arry = u.hexnum % 100;
    if (u.retreat_mode < 0 || u.retreat_mode > 2)
        u.retreat_mode = 0;
    // A hex number runs from 0 to 9999; everything else becomes the one value for no hex.
    if (u.retreat_hex < 0 || u.retreat_hex > 9999)
        u.retreat_hex = NO_NOTHING;
}

// Reads the columns in the order write_org_table prints them, so the two change together.
// Positions in other tables start at NO_NOTHING, as the file holds ids only.
void fill_org(OrgRecord &o, char **c, int n)
{
    memset(&o, 0, sizeof o);
    o.unittype_index = o.weapon_addr = o.leader_addr = NO_NOTHING;
    o.corps_addr = o.division_addr = o.brigade_addr = o.second_leader_addr = NO_NOTHING;
    o.hq_unit = NO_NOTHING;
    for (int k = 0; k < 4; k++)
        o.pool_leader_addr[k] = NO_NOTHING;
    o.org_id = column_number(c, n, 0);
    col_text(o.name, sizeof o.name, c, n, 1);
    col_text(o.command_name, sizeof o.command_name, c, n, 2);
    o.unittype_id = column_number(c, n, 3);
    o.weapon_id = column_number(c, n, 4);
    o.leader_id = column_number(c, n, 5);
    o.organization = column_number(c, n, 6);
    o.health = column_number(c, n, 7);
    o.morale = column_number(c, n, 8);
    o.quality = column_number(c, n, 9);
    o.experience = column_number(c, n, 10);
    o.supply = column_number(c, n, 11);
    o.side = column_number(c, n, 12);
    o.orig_men = column_number(c, n, 13);
    o.men = column_number(c, n, 14);
    o.corps_id = column_number(c, n, 15);
    o.division_id = column_number(c, n, 16);
    o.brigade_id = column_number(c, n, 17);
    o.second_leader_id = column_number(c, n, 18);
    // The four pool leaders share column 19 as a comma list, the way the writer prints them; with
    // no such column they are 0.
    for (int k = 0; k < 4; k++)
        o.pool_leader_id[k] = n > 19 ? nth_list_number(c[19], k) : 0;
    o.org_level = column_number(c, n, 20);
    o.turn_available = column_number(c, n, 21);
    o.reserved = column_number(c, n, 22);
    o.times_fired = column_number(c, n, 23);
    o.in_battle = column_number(c, n, 24);
    // A count outside 0 to 40 is dropped to 0 instead of being cut to the nearest limit.
    if (o.times_fired < 0 || o.times_fired > 40)
        o.times_fired = 0;
    o.in_battle = flag01(o.in_battle);
}

// Reads columns 0 to 17. The writer adds one more, the level of the leader's organisation, which
// is worked out anew at each save and is not read back.
void fill_leader(LeaderRecord &l, char **c, int n)
{
    memset(&l, 0, sizeof l);
    l.branch_addr = l.rank_addr = l.leader_org_addr = NO_NOTHING;
    l.leader_id = column_number(c, n, 0);
    col_text(l.name, sizeof l.name, c, n, 1);
    col_text(l.unit_name, sizeof l.unit_name, c, n, 2);
    l.side = column_number(c, n, 3);
    l.branch_id = column_number(c, n, 4);
    l.rank_id = column_number(c, n, 5);
    l.influence = column_number(c, n, 6);
    l.leader_org_rating = column_number(c, n, 7);
    l.loyalty = column_number(c, n, 8);
    l.health_rating = column_number(c, n, 9);
    l.curr_health = column_number(c, n, 10);
    l.portrait = column_number(c, n, 11);
    l.leader_org_id = column_number(c, n, 12);
    l.known = column_number(c, n, 13);
    l.sent_to_hospital = flag01(column_number(c, n, 14));
    l.hit = flag01(column_number(c, n, 15));
    l.out_of_campaign = flag01(column_number(c, n, 16));
    l.with_troops = flag01(column_number(c, n, 17));
}

// Enters a unit on the map into its cell. A hex outside the grid (none, a
// negative number, a column or row past 99) is left off the map.
// Returns 0, or -1 for a third unit in one hex.
int enter_unit_in_grid(const UnitDataRecord &u, int pos)
{
    // Testing hexnum keeps both indexes within 0 to 99: 9999 gives 99 and 99, the last cell.
    // NO_NOTHING fails the test, and being off the map is no error.
    if (u.hexnum < 0 || u.hexnum > 9999)
        return 0;
    WorldHexCell &cell = gWorld[u.arrx][u.arry];
    // Tested before the cell is written, so a refused unit leaves it unchanged. Nothing here
    // empties a cell, so units still entered from an earlier read count towards the limit.
    if (cell.num_units >= MAX_UNITS_PER_HEX)
        return -1;
    if (cell.num_units < 0)
        cell.num_units = 0;
    // The cell keeps both the unit's position in the table and its id; the two arrays share one
    // index.
    cell.units[cell.num_units] = pos;
    cell.unit_ids[cell.num_units] = u.unit_id;
    cell.num_units++;
    return 0;
}

// Reads a record file from the saved-game folder line by line; visit(line)
// returns 0 to go on or -1 to stop with failure. Returns 0, or -1.
template <typename Visit>
int read_record_lines(const char *file_name, Visit visit)
{
    static_assert(HEADER_LINE_SIZE - 1 == TABLE_LINE_BUFFER, "a header line is read whole");
    char name[260];
    return read_data_folder_lines(SaveGamePath, file_name, name, sizeof name, visit);
}

// The shared reading steps; fill stores one record at pos from its columns
// and returns 0, or -1 to stop the read with failure.
template <typename T, typename Fill>
int read_records(T *table, int room, const char *file_name, char *header, Fill fill)
{
    int pos = 0;
    return read_record_lines(file_name, [&](char *line) {
        if (!is_record_line(line)) {
            // Each line before the first record replaces the one before it, so the header is the
            // last of them. Lines that are no record further down are skipped and leave the header
            // alone.
            if (pos == 0)
                copy_text(header, HEADER_LINE_SIZE, line);
            return 0;
        }
        if (pos >= room)
            return 0;   // the block ends here; the loader's count check reports it
        char *cols[MAX_TABLE_COLUMNS];
        int n = split_tab_columns(line, cols, MAX_TABLE_COLUMNS);
        // pos moves on only after the fill succeeds, so records lie without gaps, and a failed
        // fill ends the read with -1 while the earlier records stay in the table.
        if (fill(table[pos], cols, n, pos) < 0)
            return -1;
        pos++;
        return 0;
    });
}

// A negative room means the table's own: the allocated room for the game's
// table, else the largest block; never more than the largest block.
int table_room(int room, bool game_table, int game_room, int max)
{
    if (room < 0)
        room = game_table ? game_room : max;
    return room > max ? max : room;
}

// The shared writing steps: the header line, then print writes the first
// count records one line each. Returns 0, or -1 when the file cannot be made.
// A print that reads nothing but its record runs where the file is written
// when this thread holds its files (on a copy of the records).
template <typename T, typename Print>
void format_records(std::string &text, const T *table, int count, const char *header, Print print)
{
    // The header goes in as it stands with no line end added, so it must bring its own.
    text = header;
    // An estimate of 256 characters a record to spare repeated growth; longer rows still fit. A
    // negative count reserves nothing and writes the header alone.
    text.reserve(256 * (size_t)(count > 0 ? count : 0));
    for (int i = 0; i < count; i++)
        print(text, table[i]);
}

// Works in one of two ways: the text is built and written at once, or the records are handed over
// and the text is built later. record_only is the caller's promise that print looks at nothing but
// the record it is given.
template <typename T, typename Print>
int write_records(const T *table, int count, const char *file_name, const char *header, Print print,
                  bool record_only = false)
{
    if (record_only && holding_written_files()) {
        // The callback runs after this function has returned, when the game may have changed the
        // table and the header, so it owns copies of both. The shared pointer lets the callback be
        // copied without copying the records again.
        auto records = std::make_shared<std::vector<T>>(table, table + (count > 0 ? count : 0));
        std::string head = header;
        hold_file_made_later(file_name, true, "File problems", [records, head, print](std::string &out) {
            format_records(out, records->data(), (int)records->size(), head.c_str(), print);
        });
        // Here 0 means the file has been handed over, not that it has been written.
        return 0;
    }
    std::string text;
    format_records(text, table, count, header, print);
    return write_table_text(file_name, text);
}

}  // namespace

// Opens and walks the file as the readers do but stores nothing. 0 means a file with no records,
// -1 one that could not be read.
int count_unit_file_records(const char *file_name)
{
    int count = 0;
    int result = read_record_lines(file_name, [&](const char *line) {
        if (is_record_line(line))
            count++;
        return 0;
    });
    return result < 0 ? -1 : count;
}

int read_unit_data(UnitDataRecord *table, const char *file_name, int room)
{
    // Comparing the pointer with the game's own table tells whether its allocated room applies;
    // another table is taken to have the largest size when no room is given.
    room = table_room(room, table == gUnitDataTable, gUnitTableRoom, KAZ_MAX_UNITS);
    return read_records(table, room, file_name, gUnitHeaderLine,
                        [&](UnitDataRecord &u, char **c, int n, int pos) {
                            fill_unit(u, c, n);
                            // A unit with an arrival turn is stored in the table but not entered
                            // on the map, even when it has a valid hex.
                            if (u.arrival_turn != 0)
                                return 0;
                            // pos is the index the record gets in the table, and the cell keeps
                            // it, so the table must not be reordered without entering the units
                            // again.
                            if (enter_unit_in_grid(u, pos) < 0) {
                                fatal_error(0, "Too many units per hex", file_name, 0);
                                return -1;
                            }
                            return 0;
                        });
}

int read_org_table(OrgRecord *table, const char *file_name, int room)
{
    // Same choice of room as for units, with the limits of the organisation table.
    room = table_room(room, table == gOrgTable, gOrgTableRoom, KAZ_MAX_ORGS);
    return read_records(table, room, file_name, gOrgHeaderLine, [](OrgRecord &o, char **c, int n, int) {
        fill_org(o, c, n);
        return 0;
    });
}

int read_leader_table(LeaderRecord *table, const char *file_name, int room)
{
    // Same choice of room again, with the limits of the leader table. Reading leaders touches
    // neither the map nor other tables.
    room = table_room(room, table == gLeaderTable, gLeaderTableRoom, KAZ_MAX_LEADERS);
    return read_records(table, room, file_name, gLeaderHeaderLine,
                        [](LeaderRecord &l, char **c, int n, int) {
                            fill_leader(l, c, n);
                            return 0;
                        });
}

// Writes gNumUnits records whichever table is passed, so the table must hold at least that many.
int write_unit_data(UnitDataRecord *table, const char *file_name)
{
    return write_records(table, gNumUnits, file_name, gUnitHeaderLine, [](std::string &f, const UnitDataRecord &u) {
        append_row(f, "%d\t%d\t%s\t%s\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t", u.unit_id, u.org_id,
                u.name, u.command_name, u.unittype_id, u.weapon_id, u.leader_id, u.organization, u.health,
                u.morale, u.quality, u.experience, u.hexnum, u.arrival_turn, u.supply, u.move_points);
        // The six entries are run together without separators into one column, which fill_unit
        // takes apart by decimal place. A two-digit entry after the first would shift its
        // neighbours on reading.
        for (int d = 0; d < 6; d++)
            append_row(f, "%d", u.attacked_from[d]);
        append_row(f, "\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t\n", u.state,
                u.formation, u.side, u.orig_men, u.men, u.attached_id, u.reserved, u.defences_this_turn,
                u.dug_in, u.unit_times_fired, u.morale_history, u.senior_cmd_level, u.immediate_cmd_level,
                u.retreat_mode, u.marks, u.turn_flags, u.spotted, u.retreat_hex);
    }, true);
}

// The row count is gNumOrgs for whatever table is passed. print uses nothing but the record, which
// is what allows the text to be made later from copies.
int write_org_table(OrgRecord *table, const char *file_name)
{
    return write_records(table, gNumOrgs, file_name, gOrgHeaderLine, [](std::string &f, const OrgRecord &o) {
        append_row(f, "%d\t%s\t%s\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t", o.org_id,
                o.name, o.command_name, o.unittype_id, o.weapon_id, o.leader_id, o.organization, o.health,
                o.morale, o.quality, o.experience, o.supply, o.side, o.orig_men, o.men, o.corps_id,
                o.division_id, o.brigade_id, o.second_leader_id);
        // Each id is followed by a comma, the last one too; the tab that starts the next row part
        // closes the column.
        for (int k = 0; k < 4; k++)
            append_row(f, "%d,", o.pool_leader_id[k]);
        append_row(f, "\t%d\t%d\t%d\t%d\t%d\t\n", o.org_level, o.turn_available, o.reserved, o.times_fired,
                o.in_battle);
    }, true);
}

int write_leader_table(LeaderRecord *table, const char *file_name)
{
    // The record_only argument stays false because print also reads gOrgTable. Run later from
    // copied leaders, it could meet an organisation table that has since changed or been freed.
    return write_records(table, gNumLeaders, file_name, gLeaderHeaderLine, [](std::string &f, const LeaderRecord &l) {
        int level = 9;
        // Level 9 stands for a leader with no organisation; the range test also turns away
        // NO_NOTHING before it is used as an index.
        if (l.leader_org_addr >= 0 && l.leader_org_addr < gNumOrgs && gOrgTable)
            level = gOrgTable[l.leader_org_addr].org_level;
        append_row(f, "%d\t%s\t%s\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t\n", l.leader_id,
                l.name, l.unit_name, l.side, l.branch_id, l.rank_id, l.influence, l.leader_org_rating, l.loyalty,
                l.health_rating, l.curr_health, l.portrait, l.leader_org_id, l.known, l.sent_to_hospital, l.hit,
                l.out_of_campaign, l.with_troops, level);
    });
}
