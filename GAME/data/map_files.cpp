// The map hex (.mhx), label (.mlb) and terrain modifier (.tmd) files.
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "data/data_paths.h"
#include "data/table_lines.h"
#include "data/world_grid.h"
#include "shell/errors.h"
#include "shell/game_state.h"

namespace {

// Stores the numbers of a comma list into out, as many as it holds.
void read_list(const char *text, int32_t *out, int count)
{
    // Each pass reads the number at p and then steps past the next comma. With count 4, "5,6,"
    // stores 5 and 6 and stops at the end of the text, so out[2] and out[3] keep what they held.
    const char *p = text;
    for (int i = 0; i < count && *p && *p != '\n' && *p != '\r'; i++) {
        out[i] = nth_list_number(p, 0);
        p = strchr(p, ',');
        if (!p)
            break;
        p++;
    }
}

}  // namespace

int read_map_hexes(const char *file_name)
{
    char name[260];
    // The cells are filled directly in gWorld while the lines are read, and the callback returns 0
    // for skipped lines too, so one odd line does not end the reading. Cells that the file does
    // not name keep their contents.
    return read_data_folder_lines(SaveGamePath, file_name, name, sizeof name, [](char *line) {
        int lead = leading_number(line);
        // The test for a leading '0' lets the row of hex 0 through, which the range from 1 would
        // leave out.
        if (!((lead >= 1 && lead <= 9999) || line[0] == '0'))
            return 0;
        char *c[MAX_TABLE_COLUMNS];
        int n = split_tab_columns(line, c, 21);
        if (n < 1)
            return 0;
        int hexnum = leading_number(c[0]);
        if (hexnum < 0 || hexnum > 9999)
            return 0;
        // The hex number holds column and row as two decimal pairs: 1234 is gWorld[12][34].
        WorldHexCell &cell = gWorld[hexnum / 100][hexnum % 100];
        cell.hexnum = hexnum;
        // Each field is set only when the row has its column, so a short row leaves the remaining
        // fields of the cell as they were. The column order must stay the same as in
        // format_map_hexes.
        if (n > 1) cell.tile_id = leading_number(c[1]);
        if (n > 2) cell.features = leading_number(c[2]);
        if (n > 3) read_list(c[3], cell.overlay_id, 4);
        if (n > 4) cell.elevation_pattern = leading_number(c[4]);
        if (n > 5) cell.variant = (int8_t)leading_number(c[5]);
        if (n > 6) cell.height = leading_number(c[6]);
        if (n > 7) cell.owner_side = leading_number(c[7]);
        if (n > 8) read_list(c[8], cell.vp_value, 2);
        if (n > 9) cell.label_id = leading_number(c[9]);
        if (n > 10) read_list(c[10], cell.unit_ids, 2);
        if (n > 11) cell.road_pattern = leading_number(c[11]);
        if (n > 12) cell.water_pattern = leading_number(c[12]);
        if (n > 13) cell.stream_pattern = leading_number(c[13]);
        if (n > 14) cell.rail_pattern = leading_number(c[14]);
        if (n > 15) cell.wall_pattern = leading_number(c[15]);
        if (n > 16) cell.terrain_mod = leading_number(c[16]);
        if (n > 17) cell.fort_pattern = leading_number(c[17]);
        if (n > 18) read_list(c[18], cell.supply_source, 2);
        if (n > 19) cell.casualty_mark = leading_number(c[19]);
        if (n > 20) cell.attack_count = leading_number(c[20]);
        return 0;
    });
}

namespace {

// The rows of the map file for the xs by ys cells of grid, with the line
// ends of a text file.
void format_map_hexes(const WorldHexCell (*grid)[WORLD_ROWS], int xs, int ys, std::string &out)
{
    // A row is 37 numbers of at most 11 characters and their separators; the
    // rows go straight into one buffer.
    constexpr size_t kRowRoom = 37 * 13 + 2;
    std::unique_ptr<char[]> text(new char[(size_t)xs * (size_t)ys * kRowRoom + 1]);
    char *p = text.get();
    auto num = [&p](int v, char after) {
        p = put_decimal(p, v);
        *p++ = after;
    };
    for (int x = 0; x < xs; x++)
        for (int y = 0; y < ys; y++) {
            const WorldHexCell &c = grid[x][y];
            // The reverse of the split in read_map_hexes: x 12 and y 34 give 1234.
            num(x * 100 + y, '\t');
            num(c.tile_id, '\t');
            num(c.features, '\t');
            for (int k = 0; k < 4; k++)
                num(c.overlay_id[k], ',');
            *p++ = '\t';
            num(c.elevation_pattern, '\t');
            num((int)c.variant, '\t');
            num(c.height, '\t');
            num(c.owner_side, '\t');
            // Lists are written with a comma after their last number too, as in "3,0,"; read_list
            // stops cleanly after it.
            num(c.vp_value[0], ',');
            num(c.vp_value[1], ',');
            *p++ = '\t';
            num(c.label_id, '\t');
            num(c.unit_ids[0], ',');
            num(c.unit_ids[1], ',');
            *p++ = '\t';
            // These seven fill columns 11 to 17 counted from 0, in the order in which
            // read_map_hexes takes them.
            for (int v : {c.road_pattern, c.water_pattern, c.stream_pattern, c.rail_pattern, c.wall_pattern,
                          c.terrain_mod, c.fort_pattern})
                num(v, '\t');
            num(c.supply_source[0], ',');
            num(c.supply_source[1], ',');
            *p++ = '\t';
            num(c.casualty_mark, '\t');
            num(c.attack_count, '\t');
            *p++ = '\r';
            *p++ = '\n';
        }
    out.assign(text.get(), (size_t)(p - text.get()));
}

}  // namespace

int write_map_hexes(const char *file_name)
{
    int xs = gMapDesc.xsize < WORLD_COLS ? gMapDesc.xsize : WORLD_COLS;
    int ys = gMapDesc.ysize < WORLD_ROWS ? gMapDesc.ysize : WORLD_ROWS;
    // A negative size must become 0 before the products below, where the cast to size_t would turn
    // it into a huge count.
    if (xs < 0)
        xs = 0;
    if (ys < 0)
        ys = 0;
    if (holding_written_files()) {
        // The cells now, their text where the file is written; the copy's
        // room serves the next save once this one is written.
        static std::shared_ptr<std::vector<WorldHexCell>> kept;
        // A use count above 1 means that an earlier save still holds this copy for its text, so
        // overwriting it would change that save; a new vector is made instead.
        if (!kept || kept.use_count() > 1)
            kept = std::make_shared<std::vector<WorldHexCell>>();
        // Whole columns of WORLD_ROWS cells are copied even when ys is smaller, so that the cast
        // in the callback can index the flat copy as [x][y] just like gWorld.
        kept->assign(&gWorld[0][0], &gWorld[0][0] + (size_t)xs * WORLD_ROWS);
        std::shared_ptr<const std::vector<WorldHexCell>> cells = kept;
        hold_file_made_later(file_name, false, "File problems", [cells, xs, ys](std::string &out) {
            format_map_hexes(reinterpret_cast<const WorldHexCell(*)[WORLD_ROWS]>(cells->data()), xs, ys, out);
        });
        // In this branch 0 means that the cells are held for writing, not that the file has been
        // written.
        return 0;
    }
    std::string text;
    format_map_hexes(gWorld, xs, ys, text);
    return write_whole_file(file_name, text.data(), text.size(), false, "File problems");
}

int read_map_labels(MapLabel *labels, const char *file_name)
{
    char name[260];
    // The lines are gathered here first, so a file that cannot be opened leaves both labels and
    // gNumLabels untouched.
    static MapLabel read[MAX_MAP_LABELS];
    int n = 0;
    int result = read_data_folder_lines(ScenarioPath, file_name, name, sizeof name, [&](char *line) {
        int id = leading_number(line);
        if (id < 1 || id > 9999)
            return 0;
        // The full table is checked before the entry is written. The 1 only stops the reading; the
        // test below takes just a negative result as failure, so the labels read so far are kept.
        if (n >= MAX_MAP_LABELS)
            return 1;   // the table ends here
        read[n].id = id;
        read[n].text[0] = 0;
        char *tab = strchr(line, '\t');
        if (tab) {
            // The text runs from the first tab to the second, and anything after that is dropped.
            // A line without a tab gives a label with empty text.
            char *text = tab + 1;
            char *end = strchr(text, '\t');
            if (end)
                *end = 0;
            copy_text(read[n].text, sizeof read[n].text, text);
        }
        n++;
        return 0;
    });
    if (result < 0)
        return -1;
    // Only the first n entries are replaced; gNumLabels tells how many of the table's entries
    // count.
    memcpy(labels, read, sizeof(MapLabel) * n);
    gNumLabels = n;
    return 0;
}

// A file with fewer than 72 lines is refused whole: the table keeps what it
// held.
int read_terrain_mods(TerrainMod *mods, const char *file_name)
{
    char name[260];
    // A local table takes the rows, so mods changes only after a complete read.
    TerrainMod read[NUM_TERR_MODS];
    int n = 0;
    int result = read_data_folder_lines(ScenarioPath, file_name, name, sizeof name, [&](char *line) {
        char *c[8];
        int k = split_tab_columns(line, c, 5);
        // The five columns are stored through a pointer that starts at morale, so the fields of
        // TerrainMod must lie in the same order as the columns that write_terrain_mods prints.
        int32_t *v = &read[n].morale;
        for (int i = 0; i < 5; i++)
            v[i] = column_number(c, k, i);
        // Every line takes the next entry, as there is no id and no test for headings or blank
        // lines; the position in the file decides which modifier a row belongs to.
        n++;
        // Stopping at the full table keeps read[n] inside the array; further lines are ignored.
        return n < NUM_TERR_MODS ? 0 : 1;
    });
    if (result < 0)
        return -1;
    if (n < NUM_TERR_MODS) {
        fatal_error(0, "Not enough entries", name, 0);
        return -1;
    }
    memcpy(mods, read, sizeof read);
    return 0;
}

int write_map_labels(const MapLabel *labels, int count, const char *path)
{
    FILE *f = create_table_file(path);
    if (!f)
        return -1;
    for (int i = 0; i < count && i < MAX_MAP_LABELS; i++) {
        // A closing tab ends the text, so that the reader does not take the
        // line end into it (a text that holds one from such a read loses
        // it); a tab or line end inside would end the text early.
        char text[sizeof labels[i].text];
        // The cleaning works on a copy, as the labels belong to the caller and stay unchanged.
        copy_text(text, sizeof text, labels[i].text);
        // Line ends at the end are cut off, while those inside become spaces in the next loop:
        // "Mill\n" is written as "Mill", and "Old\tMill" as "Old Mill".
        for (size_t n = strlen(text); n > 0 && (text[n - 1] == '\n' || text[n - 1] == '\r'); n--)
            text[n - 1] = 0;
        for (char *p = text; *p; p++)
            if (*p == '\t' || *p == '\n' || *p == '\r')
                *p = ' ';
        fprintf(f, "%d\t%s\t\n", labels[i].id, text);
    }
    return close_table_file(f, path);
}

int write_terrain_mods(const TerrainMod *mods, const char *path)
{
    FILE *f = create_table_file(path);
    if (!f)
        return -1;
    // All NUM_TERR_MODS rows are written, whatever they hold, because read_terrain_mods refuses a
    // file with fewer lines.
    for (int i = 0; i < NUM_TERR_MODS; i++)
        fprintf(f, "%d\t%d\t%d\t%d\t%d\n", mods[i].morale, mods[i].movement, mods[i].attack_cost,
                mods[i].natural_cover, mods[i].prepared_cover);
    return close_table_file(f, path);
}
