// Board scenarios and saved games: header, section table, sections.
#include "data/board_files.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <io.h>

#include "board/board_services.h"
#include "data/board_campaign_carry.h"
#include "data/board_file_bytes.h"
#include "data/kaz_init.h"
#include "data/save_state_block.h"
#include "TOLV/tolv_services.h"
#include "screens/screen_services.h"
#include "shell/view_state.h"
#include "shell/binary_files.h"
#include "shell/blits.h"
#include "shell/fonts.h"
#include "shell/hex_terrain_graphics.h"
#include "shell/screen_buffers.h"
#include "shell/board_terrain.h"
#include "shell/game_reset.h"
#include "shell/menu_state.h"
#include "shell/message_texts.h"
#include "shell/nowait_message.h"
#include "shell/phases.h"
#include "shell/errors.h"
#include "shell/game_state.h"
#include "shell/open_files.h"
#include "shell/system_message_box.h"
#include "shell/tile_geometry.h"
#include "shell/trace_log.h"

// Writes and reads board scenarios and saved games: a fixed header, a table of offsets and counts,
// then the sections. Saving gathers the global tables in one memory buffer, fills in the table
// last and lets a saved game's state block follow at the end. Loading has two stages: the file is
// parsed and checked into the static s_image, and only then are the global tables replaced from
// it, so a refused file leaves them as they were and its reason in gBoardFileError. Both statics
// are shared, so one load must finish before the next starts.
const char kBoardFileNameStamp[17] = "Vortrel Gamefile";
const char kBoardFileMakerStamp[21] = "Vortrel Board Format";

// Offsets and counts of the file being written. A load parses its table into s_image.table and
// leaves this one alone.
int32_t BoardSectionTable[BOARD_SECTION_ENTRIES];
int32_t BoardFileValues[4];
int BoardFileCount2;
// These three own heap copies: set_text frees the old text before it stores a new one, and null
// stands for an empty text.
char *BoardFileText1;
char *BoardFileText2;
char *BoardFileText3;
char BoardFileLabel1[BOARD_LABEL_SIZE];
char BoardFileLabel2[BOARD_LABEL_SIZE];
int gShowLoadProgress;
// The reason of the last refusal, cut to 255 characters. It is placed inside a longer sentence for
// the user, so the reasons start in lower case and have no full stop.
char gBoardFileError[256];

// Set when an existing data file is opened or a board file is loaded; creating a file does not
// change it.
static int s_data_file_id;

// Clears the whole field first, so no old bytes reach the file. A text of n or more characters
// fills the field with no terminator.
static void copy_padded(char *dst, size_t n, const char *src)
{
    memset(dst, 0, n);
    if (src)
        memcpy(dst, src, strnlen(src, n));
}

// The id only tells a saved game from everything else. On loading, parse_board_file insists that
// id and kind agree, so both must be derived from the same kind here.
void make_file_header(FileHeader *h, const char *description, int kind, int value0, int byte113,
                      const char *author1, const char *author2)
{
    memset(h, 0, sizeof *h);
    h->file_id = kind == BOARD_FILE_SAVED_GAME ? FILE_ID_SAVED_GAME : FILE_ID_OTHER;
    memcpy(h->name_stamp, kBoardFileNameStamp, 16);
    memcpy(h->maker_stamp, kBoardFileMakerStamp, 20);
    h->zero40 = value0;
    h->kind = kind;
    copy_padded(h->description, sizeof h->description, description);
    h->byte113 = (uint8_t)byte113;
    copy_padded(h->author1, sizeof h->author1, author1);
    copy_padded(h->author2, sizeof h->author2, author2);
}

void write_file_header(int file, const FileHeader *header)
{
    _lseek(file, 0, SEEK_SET);
    checked_write(file, header, FILE_HEADER_SIZE, __FILE_NAME__, __LINE__);
}

// The handle belongs to the caller, who must unregister and close it as write_board_file does. A
// null path takes the same error route as a file that cannot be created and gives -1.
int create_data_file(const char *path, const char *description, int kind, int byte113, int,
                     const char *author1, const char *author2)
{
    int file = path ? create_binary_file(path) : -1;
    if (file < 0) {
        fatal_error(1, path ? path : "(no path)", __FILE_NAME__, __LINE__);
        return -1;
    }
    FileHeader h;
    make_file_header(&h, description, kind, 0, byte113, author1, author2);
    write_file_header(file, &h);
    trace_log(LOG_TRACE, "update_control_file, File=%s, Line=%d", __FILE_NAME__, __LINE__);
    return file;
}

// Gives 0 for a match, 1 or 2 for a wrong stamp and 3 for another kind; an expected kind of -1
// accepts any. The stamps are compared first, so 3 means that both stamps were right, and
// parse_board_file words its refusal by that.
int check_file_header_image(const FileHeader *h, int expected_kind)
{
    if (memcmp(h->name_stamp, kBoardFileNameStamp, 16) != 0)
        return 1;
    if (memcmp(h->maker_stamp, kBoardFileMakerStamp, 20) != 0)
        return 2;
    if (expected_kind != -1 && h->kind != expected_kind)
        return 3;
    return 0;
}

int check_file_header(int file, FileHeader *header, const char *, int expected_kind)
{
    _lseek(file, 0, SEEK_SET);
    checked_read(file, header, FILE_HEADER_SIZE, __FILE_NAME__, __LINE__);
    return check_file_header_image(header, expected_kind);
}

// A file that cannot be opened goes to fatal_error, while a wrong header just gives -1. The handle
// is registered only after the header matches, which is why the failing branch closes it without
// unregistering.
int open_data_file(const char *path, int expected_kind)
{
    int file = path ? _open(path, _O_RDWR | _O_BINARY) : -1;
    if (file < 0) {
        fatal_error(1, path ? path : "(no path)", __FILE_NAME__, __LINE__);
        return -1;
    }
    FileHeader h;
    if (_read(file, &h, FILE_HEADER_SIZE) != FILE_HEADER_SIZE || check_file_header_image(&h, expected_kind)) {
        _close(file);
        return -1;
    }
    register_open_file(file);
    s_data_file_id = h.file_id;
    return file;
}

int get_data_file_id() { return s_data_file_id; }

// Uses the open handle, or with a negative one opens name itself and closes it again before
// returning. A negative offset reads on from the current position. Gives the number of bytes read,
// 0 after a read error, and -1 when there was nothing to open.
int read_data_file_block(int file, const char *name, void *buffer, int offset, int length)
{
    bool own = false;
    if (file < 0) {
        if (!name)
            return -1;
        file = open_binary_file(name);
        if (file < 0)
            return -1;
        own = true;
    }
    if (offset >= 0)
        _lseek(file, offset, SEEK_SET);
    int n = _read(file, buffer, (unsigned)length);
    // A read error gives -1, which is also below length, so errors and short files both end here.
    // An own file is closed before the report, so the handle is released whatever the report does.
    if (n < length) {
        if (own) {
            unregister_open_file(file);
            _close(file);
        }
        fatal_error(1, name ? name : "(file)", __FILE_NAME__, __LINE__);
        return n < 0 ? 0 : n;
    }
    if (own) {
        unregister_open_file(file);
        _close(file);
    }
    return n;
}

void init_board_hex_grid()
{
    for (int x = 0; x < BOARD_COLS; x++)
        for (int y = 0; y < BOARD_ROWS; y++) {
            BoardHexCell &c = world_map[x][y];
            // Column 7, row 12 becomes 712. Each cell gets its number, even one beyond the
            // scenario's size, while the rest is set only for cells inside it.
            c.hex_id = (int16_t)(x * 100 + y);
            if (x < ScenarioData.x_hex && y < ScenarioData.y_hex) {
                c.scr_x = x * tile_info.x_stagger - tile_info.x_margin;
                // Even columns lie y_stagger lower than odd ones, so neighbouring columns
                // interlock. With a height of 40, a stagger of 20 and no margin, row 2 lies at 100
                // in column 0 and at 80 in column 1.
                c.scr_y = (int16_t)(y * tile_info.tile_height - tile_info.y_margin +
                                    ((x & 1) ? 0 : tile_info.y_stagger));
                c.mark = 2;
                c.casualty_marks = 0;
                c.num_units_stacked = 0;
                c.unit_num[0] = c.unit_num[1] = -1;
            }
        }
}

// The number is drawn into the background picture and only its small rectangle is copied to the
// screen. Without the progress flag or the picture that part is skipped.
void show_pct_complete(int percent)
{
    trace_log(LOG_TRACE, "show_pct_complete, File=%s, Line=%d", __FILE_NAME__, __LINE__);
    if (gShowLoadProgress && gBackgroundPicture) {
        // Both edges belong to the rectangle, hence the + 1: it is 24 by 13 pixels. Clearing it
        // first keeps the digits of the previous number from showing through.
        fill_rect_pitch(gBackgroundPicture, 640, 0, 595, 356, 618 - 595 + 1, 368 - 356 + 1, 0);
        char digits[16];
        std::snprintf(digits, sizeof digits, "%d", percent);
        if (gDigitFont1)
            draw_number(digits, gDigitFont1, gBackgroundPicture, 595, 356, 0, nullptr, 0);
        copy_rect_to_screen(gBackgroundPicture, 595, 356, 618, 368);
    }
    draw_pct_loaded_hash(percent);
}

void draw_pct_loaded_hash(int)
{
    trace_log(LOG_TRACE, "draw_pct_loaded_hash, File=%s, Line=%d", __FILE_NAME__, __LINE__);
    debug_message_box("Need to draw_pct_loaded_hash");
}

// ---- Writing ------------------------------------------------------------

static void build_hex_block(uint8_t *out)
{
    // The block runs row by row although world_map is indexed by column first. With 50 columns,
    // column 3 of row 2 is entry 2 * 50 + 3 = 103. apply_hex_block and the hex check in
    // parse_board_file use the same formula, so all three must change together.
    for (int y = 0; y < BOARD_ROWS; y++)
        for (int x = 0; x < BOARD_COLS; x++) {
            const BoardHexCell &c = world_map[x][y];
            BoardHexBlockEntry e = {(uint16_t)c.tile, c.terrain, c.elevation, (int8_t)c.terrain_mod, 0};
            memcpy(out + (y * BOARD_COLS + x) * sizeof e, &e, sizeof e);
        }
}

// An open handle is written at its current position and stays open. A negative one makes the
// function create name, write the block as its whole content and close it.
void write_board_hex_block(int file, const char *name)
{
    static uint8_t block[BOARD_HEX_BLOCK_SIZE];
    build_hex_block(block);
    bool own = file < 0;
    if (own) {
        file = create_binary_file(name);
        if (file < 0) {
            fatal_error(1, name ? name : "(no path)", __FILE_NAME__, __LINE__);
            return;
        }
    }
    checked_write(file, block, BOARD_HEX_BLOCK_SIZE, __FILE_NAME__, __LINE__);
    if (own) {
        unregister_open_file(file);
        _close(file);
    }
}

// Sets only what the block holds. Hex numbers, screen positions and unit stacks come from
// init_board_hex_grid.
static void apply_hex_block(const uint8_t *in)
{
    for (int y = 0; y < BOARD_ROWS; y++)
        for (int x = 0; x < BOARD_COLS; x++) {
            BoardHexBlockEntry e;
            memcpy(&e, in + (y * BOARD_COLS + x) * sizeof e, sizeof e);
            BoardHexCell &c = world_map[x][y];
            c.tile = (int16_t)e.tile;
            c.terrain = e.terrain;
            c.elevation = e.elevation;
            c.terrain_mod = e.terrain_mod;   // sign-extended
        }
}

// The offset of -1 means no seek: an open handle must already stand at the block, and a file
// opened by name is read from its first byte.
void read_board_terrain_block(int file, const char *name)
{
    static uint8_t block[BOARD_HEX_BLOCK_SIZE];
    read_data_file_block(file, name, block, -1, BOARD_HEX_BLOCK_SIZE);
    apply_hex_block(block);
}

int write_board_units(int file, int *count)
{
    // The clamp below does not depend on this assertion: a negative count writes nothing, and one
    // of MAX_UNITS_ON_BOARD or more writes MAX_UNITS_ON_BOARD - 1 records.
    KAZ_ASSERT(NumOfUnitsOnBoard >= 0 && NumOfUnitsOnBoard < MAX_UNITS_ON_BOARD);
    int n = NumOfUnitsOnBoard < 0 ? 0 : NumOfUnitsOnBoard >= MAX_UNITS_ON_BOARD ? MAX_UNITS_ON_BOARD - 1
                                                                                : NumOfUnitsOnBoard;
    if (n > 0)
        checked_write(file, s_unit_data, n * (int)sizeof(BoardUnitRecord), __FILE_NAME__, __LINE__);
    *count = n;
    return n;
}

// Stores one length byte and then the characters without a terminator, so a text of 300 characters
// is cut to 255. Null and empty texts both become a single zero byte and come back as null.
static void put_text(ByteWriter *w, const char *text)
{
    size_t n = text ? strlen(text) : 0;
    if (n > 255)
        n = 255;
    uint8_t len = (uint8_t)n;
    bw_bytes(w, &len, 1);
    if (n)
        bw_bytes(w, text, n);
}

// Builds the table and the sections in memory and writes them in one piece behind the header; a
// saved game's state block then goes directly to the file. Gives 1 only when the writes succeeded.
// The handle is closed on success and failure alike.
int write_board_file(const char *path, int saved_game)
{
    int kind = saved_game ? BOARD_FILE_SAVED_GAME : BOARD_FILE_SCENARIO;
    int file = create_data_file(path, saved_game ? "Save Game" : "Saved Scenario", kind, 0, 110, "Kervo 1",
                                "Kervo 2");
    if (file < 0)
        return 0;
    show_pct_complete(1);
    int32_t *t = BoardSectionTable;
    memset(t, 0, sizeof BoardSectionTable);
    ByteWriter w = {};
    bw_bytes(&w, nullptr, BOARD_SECTION_ENTRIES * 4);   // rewritten at the end
    // While the game runs these two counts live outside the scenario record, so they are copied in
    // before it is written. commit_board_file takes them out again.
    ScenarioData.num_terrains = NumOfBoardTerrains;
    ScenarioData.file_count2 = BoardFileCount2;
    // The buffer lands right behind the header, so its first 500 bytes end at file offset
    // FILE_HEADER_SIZE + 500. This holds only because the table's room was reserved in the buffer
    // before the first section.
    auto offset = [&]() { return (int32_t)(FILE_HEADER_SIZE + w.size); };
    t[BS_SCENARIO] = offset();
    bw_bytes(&w, &ScenarioData, sizeof ScenarioData);
    show_pct_complete(5);
    t[BS_AREAS] = offset();
    t[BS_AREA_COUNT] = NumOfReinfAreas;
    bw_bytes(&w, ReinfAreas, NumOfReinfAreas * sizeof(ReinfAreaRecord));
    t[BS_HEXES] = offset();
    static uint8_t block[BOARD_HEX_BLOCK_SIZE];
    build_hex_block(block);
    bw_bytes(&w, block, sizeof block);
    show_pct_complete(25);
    t[BS_TERRAINS] = offset();
    bw_bytes(&w, BoardTerrainTable, NumOfBoardTerrains * sizeof(BoardTerrainRecord));
    show_pct_complete(35);
    t[BS_VALUES] = offset();
    t[BS_VALUE_COUNT] = 4;
    for (int i = 0; i < 4; i++)
        bw_i32(&w, BoardFileValues[i]);
    // Keeps to the reader's limit: parse_board_file refuses more than MAX_UNITS_ON_BOARD - 1
    // units.
    int units = NumOfUnitsOnBoard < MAX_UNITS_ON_BOARD ? NumOfUnitsOnBoard : MAX_UNITS_ON_BOARD - 1;
    t[BS_UNITS] = offset();
    t[BS_UNIT_COUNT] = units;
    bw_bytes(&w, s_unit_data, units * sizeof(BoardUnitRecord));
    t[BS_TEXTS] = offset();
    put_text(&w, BoardFileText1);
    put_text(&w, BoardFileText2);
    put_text(&w, BoardFileText3);
    t[BS_LEADERS] = offset();
    t[BS_LEADER_COUNT] = num_of_leaders_in_db;
    bw_bytes(&w, leader_db_info, num_of_leaders_in_db * sizeof(BoardLeaderRecord));
    t[BS_WEAPONS] = offset();
    t[BS_WEAPON_COUNT] = num_of_weapons_in_db;
    bw_bytes(&w, weapon_db_info, num_of_weapons_in_db * sizeof(BoardWeaponRecord));
    t[BS_TERRMODS] = offset();
    t[BS_TERRMOD_COUNT] = NumOfTerrainMods;
    bw_bytes(&w, terrain_mods, NumOfTerrainMods * sizeof(TerrainModRecord));
    t[BS_LABEL1] = offset();
    bw_bytes(&w, BoardFileLabel1, BOARD_LABEL_SIZE);
    t[BS_LABEL2] = offset();
    bw_bytes(&w, BoardFileLabel2, BOARD_LABEL_SIZE);
    show_pct_complete(95);
    t[BS_TRAILER] = offset();
    t[BS_TRAILER_SIZE] = BOARD_TRAILER_SIZE;
    // Fixed bytes that parse_board_file does not look at.
    uint8_t trailer[BOARD_TRAILER_SIZE] = {};
    trailer[0] = 99;
    trailer[4] = 98;
    trailer[6] = 97;
    memcpy(trailer + 7, "String", 6);
    bw_bytes(&w, trailer, sizeof trailer);
    // This must follow the last section added to the buffer, because the state block is written at
    // the buffer's end. In a scenario the entry stays 0.
    if (saved_game)
        t[BS_STATE] = offset();
    // The pointer into the buffer is taken only now, because growing the buffer can move it. Bytes
    // go low first to match br_i32: 0x01020304 is stored as 04 03 02 01.
    for (int i = 0; i < BOARD_SECTION_ENTRIES; i++) {
        uint8_t *p = w.data + i * 4;
        uint32_t v = (uint32_t)t[i];
        p[0] = (uint8_t)v;
        p[1] = (uint8_t)(v >> 8);
        p[2] = (uint8_t)(v >> 16);
        p[3] = (uint8_t)(v >> 24);
    }
    bool built = w.data != nullptr;
    bool ok = built;
    if (built) {
        // The header is already in the file from create_data_file, so writing starts behind it.
        _lseek(file, FILE_HEADER_SIZE, SEEK_SET);
        ok = checked_write(file, w.data, (int)w.size, __FILE_NAME__, __LINE__) == (int)w.size;
        // The state block follows at its entry's offset, the end so far.
        if (ok && saved_game)
            ok = write_game_state_block(file) > 0;
    }
    bw_free(&w);
    // A short write was reported by the checked writer.
    unregister_open_file(file);
    _close(file);
    if (!built)
        fatal_error(-2, "Unable to build the board file", __FILE_NAME__, __LINE__);
    show_pct_complete(100);
    return ok ? 1 : 0;
}

// An entry outside the table or without a text gives the fallback, so callers need no check of
// their own.
static const char *message_text(int entry, const char *fallback)
{
    return entry >= 0 && entry < NUM_MESSAGE_TEXTS && MessageText[entry] ? MessageText[entry] : fallback;
}

// The wait message spans the whole write and is taken down whether or not it succeeded; the caller
// learns the outcome from the result.
int save_scenario_file(const char *path, int saved_game)
{
    nowait_message(0, 2, message_text(328, "Please wait"),
                   saved_game ? message_text(329, "Saving Game") : message_text(331, "Saving Scenario"));
    if (saved_game)
        trace_log(11223, "Saving saved game (%s)", path ? path : "");
    else
        trace_log(11224, "Saving scenario (%s)", path ? path : "");
    int ok = write_board_file(path, saved_game);
    close_nowait_message();
    return ok;
}

int save_board_game(const char *path) { return save_scenario_file(path, 1); }

// ---- Reading ------------------------------------------------------------

// Everything a board file holds, read and checked before any table changes.
struct BoardFileImage {
    int32_t table[BOARD_SECTION_ENTRIES];
    BoardScenarioRecord scenario;
    ReinfAreaRecord areas[MAX_REINF_AREAS];
    int num_areas;
    uint8_t hexes[BOARD_HEX_BLOCK_SIZE];
    BoardTerrainRecord terrains[MAX_BOARD_TERRAINS];
    int32_t values[4];
    // When 0, the file has no value block and a load keeps the current BoardFileValues.
    int has_values;
    BoardUnitRecord units[MAX_UNITS_ON_BOARD];
    int num_units;
    // When 0, the file has no text section and a load keeps the current texts, which differs from
    // a section holding three empty ones.
    int has_texts;
    char texts[3][256];
    // From 0 to 255, so that the terminator still fits into the 256 bytes of each text.
    int text_len[3];
    BoardLeaderRecord leaders[MAX_BOARD_LEADERS];
    int num_leaders;
    BoardWeaponRecord weapons[MAX_BOARD_WEAPONS];
    int num_weapons;
    TerrainModRecord mods[MAX_TERRAIN_MODS];
    int num_mods;
    int has_mods;
    char label1[BOARD_LABEL_SIZE];
    char label2[BOARD_LABEL_SIZE];
    // Filled only for a saved game; after a scenario it can still hold the state of an earlier
    // load.
    GameStateBlock state;
};
// Being static, it keeps its content between loads, so the parser has to set each count and flag
// anew before commit_board_file uses them.
static BoardFileImage s_image;

// Stores the reason and gives false, so a check can refuse in a single return statement. The
// attribute lets the compiler compare the arguments with the format.
static bool refuse(const char *format, ...) __attribute__((format(printf, 1, 2)));
static bool refuse(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    vsnprintf(gBoardFileError, sizeof gBoardFileError, format, args);
    va_end(args);
    return false;
}

// Reads count records of size bytes at the section offset.
static bool read_section(const uint8_t *data, size_t size, int32_t offset, int count, size_t record,
                         void *out, const char *what)
{
    // An empty section passes whatever its offset says, since nothing is read from it.
    if (count == 0)
        return true;
    ByteReader r;
    // The first test also removes negative offsets, which the cast to size_t would turn into huge
    // ones. An offset equal to the size passes here and is refused by the read below.
    if (offset < BOARD_SECTIONS_START || (size_t)offset > size)
        return refuse("the %s lie outside the file", what);
    // The read is bounded by the file's size but not by the room in out, so callers must check
    // count against their array before they call.
    br_init(&r, data, size, (size_t)offset);
    if (!br_bytes(&r, out, (size_t)count * record))
        return refuse("the file ends inside the %s", what);
    return true;
}

static bool on_board(int hexnum)
{
    return is_board_hexnum(hexnum);
}

// Refuses at the first rule that fails. The order matters: each count is checked before its array
// is read, and hexes and units are checked after the tables they refer to. Results go into
// s_image, not into the game's tables.
static bool parse_board_file(const uint8_t *data, size_t size, int saved_game)
{
    BoardFileImage &im = s_image;
    gBoardFileError[0] = 0;
    // The header copy below has no bounds check of its own and relies on this test.
    if (size < (size_t)BOARD_SECTIONS_START)
        return refuse("the file is too short for a board file");
    FileHeader h;
    memcpy(&h, data, sizeof h);
    int expected = saved_game ? BOARD_FILE_SAVED_GAME : BOARD_FILE_SCENARIO;
    int code = check_file_header_image(&h, expected);
    if (code == 1 || code == 2)
        return refuse("it is not a board file");
    if (code == 3)
        return refuse(saved_game ? "it is not a saved game" : "it is not a board scenario");
    if (h.file_id != (saved_game ? FILE_ID_SAVED_GAME : FILE_ID_OTHER))
        return refuse("its file version is incorrect");
    ByteReader r;
    br_init(&r, data, size, FILE_HEADER_SIZE);
    for (int i = 0; i < BOARD_SECTION_ENTRIES; i++)
        im.table[i] = br_i32(&r);
    const int32_t *t = im.table;

    if (!read_section(data, size, t[BS_SCENARIO], 1, sizeof im.scenario, &im.scenario, "scenario record"))
        return false;
    const BoardScenarioRecord &sc = im.scenario;
    // init_board_hex_grid later compares columns and rows with these sizes, and a board without
    // any column or row is refused.
    if (sc.x_hex < 1 || sc.x_hex > BOARD_COLS || sc.y_hex < 1 || sc.y_hex > BOARD_ROWS)
        return refuse("the board size %d by %d is not within 50 by 50", sc.x_hex, sc.y_hex);
    if (sc.num_terrains < 1 || sc.num_terrains > MAX_BOARD_TERRAINS)
        return refuse("the terrain type count %d is not within 1 to %d", sc.num_terrains, MAX_BOARD_TERRAINS);
    if (sc.start_time_slot >= NUM_BOARD_TIME_SLOTS)
        return refuse("the time slot %d is not within 0 to 28", sc.start_time_slot);

    // A negative count is taken as none, as it is for values and terrain modifiers. Negative unit,
    // leader and weapon counts are refused instead.
    im.num_areas = t[BS_AREA_COUNT] > 0 ? t[BS_AREA_COUNT] : 0;
    if (t[BS_AREA_COUNT] > MAX_REINF_AREAS)
        return refuse("the reinforcement area count %d is above %d", t[BS_AREA_COUNT], MAX_REINF_AREAS);
    if (!read_section(data, size, t[BS_AREAS], im.num_areas, sizeof(ReinfAreaRecord), im.areas,
                      "reinforcement areas"))
        return false;
    for (int a = 0; a < im.num_areas; a++) {
        const ReinfAreaRecord &ar = im.areas[a];
        if (ar.num_hexes < 0 || ar.num_hexes > MAX_REINF_HEXES)
            return refuse("reinforcement area %d has %d hexes", a, ar.num_hexes);
        for (int i = 0; i < ar.num_hexes; i++)
            if (!on_board(ar.hexes[i]))
                return refuse("reinforcement area %d names hex %d, which is not on the board", a, ar.hexes[i]);
    }

    if (!read_section(data, size, t[BS_HEXES], 1, BOARD_HEX_BLOCK_SIZE, im.hexes, "hexes"))
        return false;
    if (!read_section(data, size, t[BS_TERRAINS], sc.num_terrains, sizeof(BoardTerrainRecord), im.terrains,
                      "terrain types"))
        return false;

    im.has_values = t[BS_VALUE_COUNT] > 0;
    if (t[BS_VALUE_COUNT] > 4)
        return refuse("the value block holds %d values", t[BS_VALUE_COUNT]);
    // A block may hold fewer than four values. With a count of 2 the last two stay 0, and
    // commit_board_file still copies all four.
    memset(im.values, 0, sizeof im.values);
    if (im.has_values && !read_section(data, size, t[BS_VALUES], t[BS_VALUE_COUNT], 4, im.values, "values"))
        return false;

    if (t[BS_UNIT_COUNT] < 0 || t[BS_UNIT_COUNT] > MAX_UNITS_ON_BOARD - 1)
        return refuse("the unit count %d is not within 0 to %d", t[BS_UNIT_COUNT], MAX_UNITS_ON_BOARD - 1);
    im.num_units = t[BS_UNIT_COUNT];
    if (!read_section(data, size, t[BS_UNITS], im.num_units, sizeof(BoardUnitRecord), im.units, "units"))
        return false;

    // An offset of 0 or less means that the file has no texts.
    im.has_texts = t[BS_TEXTS] > 0;
    if (im.has_texts) {
        if (t[BS_TEXTS] < BOARD_SECTIONS_START || (size_t)t[BS_TEXTS] > size)
            return refuse("the texts lie outside the file");
        br_init(&r, data, size, (size_t)t[BS_TEXTS]);
        for (int i = 0; i < 3; i++) {
            // A failed read clears r.ok and zeroes its output, and each later read then fails as
            // well. So a length that could not be read is 0, and the one test after the loop
            // covers all six reads.
            uint8_t len = 0;
            br_bytes(&r, &len, 1);
            im.text_len[i] = len;
            br_bytes(&r, im.texts[i], len);
            im.texts[i][len] = 0;
        }
        if (!r.ok)
            return refuse("the file ends inside the texts");
    }

    if (t[BS_LEADER_COUNT] < 0 || t[BS_LEADER_COUNT] > MAX_BOARD_LEADERS)
        return refuse("the leader count %d is not within 0 to %d", t[BS_LEADER_COUNT], MAX_BOARD_LEADERS);
    im.num_leaders = t[BS_LEADER_COUNT];
    if (!read_section(data, size, t[BS_LEADERS], im.num_leaders, sizeof(BoardLeaderRecord), im.leaders,
                      "leaders"))
        return false;
    if (t[BS_WEAPON_COUNT] < 0 || t[BS_WEAPON_COUNT] > MAX_BOARD_WEAPONS)
        return refuse("the weapon count %d is not within 0 to %d", t[BS_WEAPON_COUNT], MAX_BOARD_WEAPONS);
    im.num_weapons = t[BS_WEAPON_COUNT];
    if (!read_section(data, size, t[BS_WEAPONS], im.num_weapons, sizeof(BoardWeaponRecord), im.weapons,
                      "weapons"))
        return false;
    for (int i = 0; i < im.num_weapons; i++)
        if (im.weapons[i].range > 12)
            return refuse("weapon %d has the range %d, above 12", i, im.weapons[i].range);
    im.has_mods = t[BS_TERRMOD_COUNT] > 0;
    if (t[BS_TERRMOD_COUNT] > MAX_TERRAIN_MODS)
        return refuse("the terrain modifier count %d is above %d", t[BS_TERRMOD_COUNT], MAX_TERRAIN_MODS);
    im.num_mods = im.has_mods ? t[BS_TERRMOD_COUNT] : 0;
    if (!read_section(data, size, t[BS_TERRMODS], im.num_mods, sizeof(TerrainModRecord), im.mods,
                      "terrain modifiers"))
        return false;

    // Needs both the terrain count and the modifier count. The limits differ by one: with 3
    // terrains and 3 modifiers, terrain 0 to 2 and modifier 0 to 3 are accepted.
    for (int y = 0; y < BOARD_ROWS; y++)
        for (int x = 0; x < BOARD_COLS; x++) {
            BoardHexBlockEntry e;
            memcpy(&e, im.hexes + (y * BOARD_COLS + x) * sizeof e, sizeof e);
            int terrain = e.terrain, mod = e.terrain_mod;
            if (terrain < 0 || terrain >= sc.num_terrains)
                return refuse("hex %d has the terrain type %d", x * 100 + y, terrain);
            if (mod < 0 || mod > im.num_mods)
                return refuse("hex %d has the terrain modifier %d", x * 100 + y, mod);
        }

    for (int i = 0; i < im.num_units; i++) {
        const BoardUnitRecord &u = im.units[i];
        if (u.player != 0 && u.player != 1)
            return refuse("unit %d has the side %d", i, u.player);
        if (u.unit_type < 0 || u.unit_type > 3)
            return refuse("unit %d has the unit type %d", i, u.unit_type);
        if (u.formation != 0 && u.formation != 1)
            return refuse("unit %d has the formation %d", i, u.formation);
        // Weapons and leaders are indexes into the file's own tables. If either table is empty,
        // even index 0 is refused, so such a file can hold no units.
        if (u.weapon < 0 || u.weapon >= im.num_weapons)
            return refuse("unit %d has the weapon %d", i, u.weapon);
        if (u.leader < 0 || u.leader >= im.num_leaders)
            return refuse("unit %d has the leader %d", i, u.leader);
        // Uses u.weapon as an index, so it must stay behind the range test of the weapon.
        if (u.unit_type == UNIT_TYPE_ARTILLERY && im.weapons[u.weapon].fire_power > 8)
            return refuse("artillery unit %d has a weapon of fire power %d", i, im.weapons[u.weapon].fire_power);
        // Only -1 in both coordinates means off the board. A unit at column -1, row 5 counts as
        // placed and is refused by the next test.
        bool placed = !(u.arrx == -1 && u.arry == -1);
        if (placed && (u.arrx < 0 || u.arrx >= BOARD_COLS || u.arry < 0 || u.arry >= BOARD_ROWS))
            return refuse("unit %d stands at column %d, row %d, which is not on the board", i, u.arrx, u.arry);
        if (u.hexnum != -1 && !on_board(u.hexnum))
            return refuse("unit %d has the hex number %d, which is not on the board", i, u.hexnum);
        // A unit at column 7, row 12 must carry 712. A unit off the board may have -1 or any hex
        // number that is on the board.
        if (placed && u.hexnum != u.arrx * 100 + u.arry)
            return refuse("unit %d has the hex number %d but stands at column %d, row %d", i, u.hexnum, u.arrx,
                          u.arry);
        if (u.arrival_area != -1) {
            // Areas are found by their id, not by their position in the table; -1 stands for no
            // arrival area.
            bool found = false;
            for (int a = 0; a < im.num_areas; a++)
                if (im.areas[a].area_id == u.arrival_area)
                    found = true;
            if (!found)
                return refuse("unit %d arrives in area %d, which the file does not hold", i, u.arrival_area);
        }
    }

    if (saved_game) {
        // The state is checked against the unit, modifier and terrain counts, so those must be
        // settled first. The block's parser receives gBoardFileError to put its own reason there.
        if (t[BS_STATE] < BOARD_SECTIONS_START || (size_t)t[BS_STATE] > size)
            return refuse("the saved-game state lies outside the file");
        br_init(&r, data, size, (size_t)t[BS_STATE]);
        if (!parse_game_state_block(&r, &im.state, im.num_units, im.num_mods, sc.num_terrains, gBoardFileError,
                                    sizeof gBoardFileError))
            return false;
    }
    // s_image may still hold the labels of the last load, so a file without a label would
    // otherwise take those over.
    memset(im.label1, 0, sizeof im.label1);
    memset(im.label2, 0, sizeof im.label2);
    if (t[BS_LABEL1] > 0 && !read_section(data, size, t[BS_LABEL1], 1, BOARD_LABEL_SIZE, im.label1, "labels"))
        return false;
    if (t[BS_LABEL2] > 0 && !read_section(data, size, t[BS_LABEL2], 1, BOARD_LABEL_SIZE, im.label2, "labels"))
        return false;
    return true;
}

// The copy takes len + 1 bytes, so text must have its terminator at position len. An empty text
// leaves the slot null, and so does a failed allocation.
static void set_text(char **slot, const char *text, int len)
{
    free(*slot);
    *slot = nullptr;
    if (len > 0) {
        *slot = static_cast<char *>(malloc(len + 1));
        if (*slot)
            memcpy(*slot, text, len + 1);
    }
}

// Resets the turn, the player, the unit counts and the cells. The record tables themselves are
// cleared or overwritten by commit_board_file.
static void reset_board_state()
{
    CurrentPlayer = 0;
    CurrentTurn = 0;
    NumOfUnitsOnBoard = 0;
    NumMoveableUnits = 0;
    clear_board_cells();
}

// Copies s_image into the game's tables and has no way to refuse, so the check must have passed
// before. In a campaign the units, leaders and weapons come from the carried copies where there
// are any, while map, areas and texts come from the file.
static void commit_board_file(int saved_game, int campaign)
{
    BoardFileImage &im = s_image;
    const int32_t *t = im.table;
    reset_board_state();
    memset(BoardTerrainTable, 0, sizeof BoardTerrainTable);
    ScenarioData = im.scenario;
    NumOfBoardTerrains = im.scenario.num_terrains;
    BoardFileCount2 = im.scenario.file_count2;
    TimeOfDaySlot = im.scenario.start_time_slot;
    show_pct_complete(2);
    memset(ReinfAreas, 0, sizeof ReinfAreas);
    if (t[BS_AREA_COUNT] > 0) {
        memcpy(ReinfAreas, im.areas, im.num_areas * sizeof(ReinfAreaRecord));
        NumOfReinfAreas = im.num_areas;
    }
    apply_hex_block(im.hexes);
    show_pct_complete(3);
    // Takes the board size from ScenarioData, so it follows that assignment, and it empties the
    // unit stacks, so it must come before any unit is placed.
    init_board_hex_grid();
    show_pct_complete(4);
    memcpy(BoardTerrainTable, im.terrains, NumOfBoardTerrains * sizeof(BoardTerrainRecord));
    if (im.has_values)
        memcpy(BoardFileValues, im.values, sizeof BoardFileValues);
    // Areas before units: placing a unit asks whether its hex is an area's.
    memset(s_unit_data, 0, sizeof s_unit_data);
    NumOfUnitsOnBoard = 0;
    int count = im.num_units;
    bool carried_units = false;
    if (campaign) {
        // -1 means that nothing is carried and the file's units are used. A result of 0 is a
        // carried roster without units, and the board then starts with none.
        int carried = restore_carried_board_tables(0);
        if (carried >= 0) {
            count = carried < MAX_UNITS_ON_BOARD ? carried : MAX_UNITS_ON_BOARD - 1;
            carried_units = true;
        }
    }
    for (int i = 0; i < count; i++) {
        // The carried roster stands in the table already; it is compacted
        // forward, so the record at i is read before it can be overwritten.
        const BoardUnitRecord rec = carried_units ? s_unit_data[i] : im.units[i];
        // In a campaign, records with a move allowance of -1 are dropped and the rest close up: if
        // record 1 of 0, 1 and 2 goes, record 2 moves to place 1.
        if (campaign && rec.move_allowance == -1)
            continue;
        // The record is stored at the current count before the unit is placed. Nothing else in
        // this loop raises the count, so it relies on add_unit_to_board for that.
        s_unit_data[NumOfUnitsOnBoard] = rec;
        add_unit_to_board(0, 0, rec.arrx, rec.arry);
    }
    if (im.has_texts) {
        set_text(&BoardFileText1, im.texts[0], im.text_len[0]);
        set_text(&BoardFileText2, im.texts[1], im.text_len[1]);
        set_text(&BoardFileText3, im.texts[2], im.text_len[2]);
    }
    memset(leader_db_info, 0, sizeof leader_db_info);
    memcpy(leader_db_info, im.leaders, im.num_leaders * sizeof(BoardLeaderRecord));
    num_of_leaders_in_db = im.num_leaders;
    // A saved game keeps these two fields as stored. The reset comes before the carried leaders
    // are restored, so it touches only the file's leaders.
    if (!saved_game)
        for (int i = 0; i < num_of_leaders_in_db; i++) {
            leader_db_info[i].in_waiting = 0;
            leader_db_info[i].replaced_id = -1;
        }
    // The call copies the carried leaders over the file's and gives their number. The first call
    // answers whether there are any, and the second repeats the copy for the count.
    if (campaign && restore_carried_board_tables(1) >= 0)
        num_of_leaders_in_db = restore_carried_board_tables(1);
    memset(weapon_db_info, 0, sizeof weapon_db_info);
    memcpy(weapon_db_info, im.weapons, im.num_weapons * sizeof(BoardWeaponRecord));
    num_of_weapons_in_db = im.num_weapons;
    if (campaign && restore_carried_board_tables(2) >= 0)
        num_of_weapons_in_db = restore_carried_board_tables(2);
    if (im.has_mods) {
        memset(terrain_mods, 0, sizeof terrain_mods);
        memcpy(terrain_mods, im.mods, im.num_mods * sizeof(TerrainModRecord));
        NumOfTerrainMods = im.num_mods;
    } else {
        // Each hex then has modifier 0, because the check accepts no number above the count.
        NumOfTerrainMods = 0;
    }
    // A scenario fills a label only while it is empty, so one set earlier survives. A saved game
    // replaces it in any case. Position 15 is then set to zero, which limits the label to 15
    // characters.
    if (BoardFileLabel1[0] == 0 || saved_game) {
        memcpy(BoardFileLabel1, im.label1, BOARD_LABEL_SIZE);
        BoardFileLabel1[15] = 0;
    }
    if (BoardFileLabel2[0] == 0 || saved_game) {
        memcpy(BoardFileLabel2, im.label2, BOARD_LABEL_SIZE);
        BoardFileLabel2[15] = 0;
    }
    // Comes last, when the unit, terrain and modifier tables it was checked against are in place.
    if (saved_game)
        apply_game_state_block(&im.state);
}

// Reads and checks the whole file into the staging image.
static int check_board_file(const char *path, int saved_game)
{
    gBoardFileError[0] = 0;
    if (!path || !file_exists(path)) {
        refuse("the file cannot be found");
        return 0;
    }
    int file = _open(path, _O_RDONLY | _O_BINARY);
    if (file < 0) {
        refuse("the file cannot be opened");
        return 0;
    }
    register_open_file(file);
    long size = _lseek(file, 0, SEEK_END);
    _lseek(file, 0, SEEK_SET);
    // An empty file and a failed seek, which gives -1, both leave data null and end in the failure
    // branch below, where the empty file gets its own wording.
    uint8_t *data = size > 0 ? static_cast<uint8_t *>(malloc((size_t)size)) : nullptr;
    bool ok = data && checked_read(file, data, (int)size, __FILE_NAME__, __LINE__) == size;
    unregister_open_file(file);
    _close(file);
    if (!ok) {
        free(data);
        refuse(size == 0 ? "the file is empty" : "the file cannot be read");
        return 0;
    }
    show_pct_complete(0);
    show_pct_complete(1);
    ok = parse_board_file(data, (size_t)size, saved_game);
    // The parser has copied what it needs into s_image, so the raw bytes can go whatever the
    // outcome.
    free(data);
    return ok ? 1 : 0;
}

// Uses whatever s_image holds, so a successful check_board_file with the same saved_game must come
// directly before it.
static void commit_checked_file(int saved_game, int campaign)
{
    s_data_file_id = saved_game ? FILE_ID_SAVED_GAME : FILE_ID_OTHER;
    commit_board_file(saved_game, campaign);
    show_pct_complete(72);
    show_pct_complete(100);
    finish_board_file_load(saved_game);
}

// Loads without the message box, option handling and phase change of load_scenario_file. When it
// gives 0, the caller finds the reason in gBoardFileError.
int read_board_file(const char *path, int saved_game, int campaign)
{
    if (!check_board_file(path, saved_game))
        return 0;
    commit_checked_file(saved_game, campaign);
    return 1;
}

// Completes the loaded units. A scenario's units get their full supply from their weapon and their
// morale set up; a saved game keeps the supply values it was stored with.
void finish_board_file_load(int saved_game)
{
    if (!saved_game) {
        update_unit_icons_board();
        for (int u = 0; u < NumOfUnitsOnBoard; u++) {
            // Units and weapons may come from the carried tables, which the file check did not
            // see, so the index is tested again before it is used.
            int w = s_unit_data[u].weapon;
            if (w < 0)
                assert_failed(0, "wep_ptr >= 0", __FILE_NAME__, __LINE__);
            if (w >= num_of_weapons_in_db)
                assert_failed(0, "wep_ptr < num_of_weapons_in_db", __FILE_NAME__, __LINE__);
            if (w >= 0 && w < num_of_weapons_in_db)
                s_unit_data[u].full_supply = weapon_db_info[w].full_supply;
        }
    }
    for (int u = 0; u < NumOfUnitsOnBoard; u++)
        s_unit_data[u].ai_mark = -1;
    if (!saved_game)
        setup_units_morale(-1);
    else
        rebuild_modem_sides_after_load();
}

// Leaves the current phase and resets the game only after the file has passed its check, then
// commits it, loads the graphics and sets up the display. On refusal the user sees the reason and
// the result is 0.
int load_scenario_file(const char *path, int saved_game, int campaign)
{
    if (saved_game)
        trace_log(11225, "Loading saved game (%s)", path ? path : "");
    else
        trace_log(11226, "Loading scenario (%s)", path ? path : "");
    // A file from outside (or from the modem peer) is checked whole before
    // the game in progress is given up.
    if (!check_board_file(path, saved_game)) {
        trace_log(LOG_TRACE, "Board file refused (%s): %s", path ? path : "", gBoardFileError);
        system_message_box("The file %s cannot be used: %s.", path ? path : "", gBoardFileError);
        return 0;
    }
    set_default_tile_geometry(1);
    // These settings are taken out before the reset and the load and put back afterwards, so that
    // neither can change them for the player.
    uint8_t kept[6] = {GameOptions.sound_effects, GameOptions.speech, GameOptions.video_clips,
                       GameOptions.music, GameOptions.music_mode, GameOptions.range_grayout};
    if (saved_game)
        nowait_message(0, 2, message_text(328, "Please wait"), message_text(330, "Loading Saved Game"));
    // The old phase is left while its game state still stands; the reset follows.
    leave_phase(CurrentPhase, -1);
    reset_game_state();
    commit_checked_file(saved_game, campaign);
    clamp_map_scroll();
    // A scenario opens at column 0, row 0, while a saved game keeps its view position as clamped
    // just above.
    gViewLeftCol = saved_game ? gViewLeftCol : 0;
    gViewTopRow = saved_game ? gViewTopRow : 0;
    load_board_terrain_graphics();
    // The leaders' and terrain pictures of the board's panels, for a scenario
    // and a saved game alike.
    if (gPortraitSheet) {
        load_pics_picture("portrait.lbm", gPortraitSheet, 640, 480);
        load_ui_sprites();
    }
    close_nowait_message();
    GameOptions.sound_effects = kept[0];
    GameOptions.speech = kept[1];
    GameOptions.video_clips = kept[2];
    GameOptions.music = kept[3];
    // Outside a modem game these two keep the values they have after the load.
    if (modem_game_active()) {
        GameOptions.music_mode = kept[4];
        GameOptions.range_grayout = kept[5];
    }
    update_turn_display();
    if (saved_game) {
        // Enters the phase that CurrentPhase names after the load. For a scenario no phase is
        // entered here.
        change_phase(CurrentPhase);
        update_menu_items();
        // 983 is PHASE_BOARD_BATTLE_RESULT; in that phase the map is not redrawn.
        if (CurrentPhase != 983)
            redraw_map_for_player(CurrentPlayer, 1);
    }
    set_menu_bar(0, -2);
    return 1;
}

// Passes 0 for campaign, so units, leaders and weapons come from the file and not from the carried
// copies.
int load_saved_game_file(const char *path)
{
    set_menu_bar(0, -1);
    return load_scenario_file(path, 1, 0);
}
