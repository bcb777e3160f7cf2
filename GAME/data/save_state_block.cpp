// The saved-game state block and the save/load permission checks.
#include "data/save_state_block.h"

#include <cstdio>
#include <initializer_list>
#include <cstdlib>
#include <cstring>
#include <io.h>

#include "board/board_services.h"
#include "shell/view_state.h"
#include "ai/ai_services.h"
#include "shell/game_type.h"
#include "shell/data_files.h"
#include "shell/errors.h"
#include "shell/game_state.h"
#include "shell/message_texts.h"
#include "shell/open_files.h"
#include "shell/phases.h"
#include "shell/system_message_box.h"
#include "shell/tile_geometry.h"
#include "shell/trace_log.h"
#include "shell/wait_message.h"
#include "shell/program_state.h"
#include "data/kaz_init.h"

// Packs the running game's globals into one byte block and unpacks it again, and answers whether
// saving, loading or ending early is allowed right now. Writing goes through
// build_game_state_block into memory and then to the file in one write. Reading goes the other way
// in two steps: parse_game_state_block fills and checks a GameStateBlock, and only if that
// succeeds does apply_game_state_block copy it to the globals. The block carries no field names,
// so writer and parser must keep exactly the same order and sizes. rebuild_modem_sides_after_load
// depends on the phase and game type that the apply step sets.
const char *gLastPermissionRefusal = "";
// Backs the extended_dir pointer after a load, so the pointer stays valid whatever happens to the
// parsed block.
static char s_extended_dir[EXTENDED_DIR_SIZE];
// The single parse target of read_game_state_block; each parse clears and refills it, so its
// contents last only until the next read.
static GameStateBlock s_block;

int modem_game_active() { return modem_game; }

// Turn 1 is written as the two marks and the turn number alone, without groups. The turn has to
// come first because the reader decides from it whether groups follow.
void write_ai_state_block(ByteWriter *w)
{
    bw_bytes(w, "start of ai", 11);
    bw_i32(w, CurrentTurn);
    if (CurrentTurn != 1)
        save_ai_groups(w);
    // The mark is nine letters and two zero bytes, 11 in all, so that both marks have the same
    // length and the reader can use one buffer for them.
    bw_bytes(w, "end of ai\0\0", 11);
}

// The block lies between its two marks; one without them is refused, the
// start mark before anything of the computer opponent is touched.
int read_ai_state_block(ByteReader *r, int32_t *turn)
{
    char mark[11];
    if (!br_bytes(r, mark, sizeof mark) || memcmp(mark, "start of ai", sizeof mark) != 0)
        return 0;
    // The groups in memory are released and reset before new ones are loaded; for a block of turn
    // 1 nothing is loaded afterwards and the reset state stands.
    free_ai_groups();
    reset_ai_state();
    *turn = br_i32(r);
    if (*turn != 1 && !load_ai_groups(r))
        return 0;
    // If the group data was read with a different length than it was written, the reader now
    // stands in the wrong place and this comparison fails.
    if (!br_bytes(r, mark, sizeof mark) || memcmp(mark, "end of ai\0\0", sizeof mark) != 0)
        return 0;
    return r->ok;
}

// Stores only the cells whose casualty_marks is not zero, as column, row and mark after a leading
// count. Two marked cells give 1 + 2 * 3 = 7 values; a board without marks gives the single value
// 0.
void write_board_grid_block(ByteWriter *w)
{
    // Counted in a pass of its own because the count precedes the entries. Both passes must use
    // the same condition, or the count would not match what follows.
    int n = 0;
    for (int y = 0; y < BOARD_ROWS; y++)
        for (int x = 0; x < BOARD_COLS; x++)
            if (world_map[x][y].casualty_marks)
                n++;
    bw_i32(w, n);
    for (int y = 0; y < BOARD_ROWS; y++)
        for (int x = 0; x < BOARD_COLS; x++)
            if (world_map[x][y].casualty_marks) {
                bw_i32(w, x);
                bw_i32(w, y);
                bw_i32(w, (int32_t)world_map[x][y].casualty_marks);
            }
}

// Fills the marked list of b and leaves world_map alone. Returns 0 for a count or a cell out of
// range, or when the data ran out.
int read_board_grid_block(ByteReader *r, GameStateBlock *b)
{
    b->num_marked = br_i32(r);
    // Checked before the loop, which uses the count as its limit for indexing marked.
    if (b->num_marked < 0 || b->num_marked > MAX_MARKED_CELLS)
        return 0;
    for (int i = 0; i < b->num_marked; i++) {
        b->marked[i].column = br_i32(r);
        b->marked[i].row = br_i32(r);
        b->marked[i].mark = (uint32_t)br_i32(r);
        // apply_game_state_block indexes world_map with these values without a further test, so
        // they must be proved in range here.
        if (b->marked[i].column < 0 || b->marked[i].column >= BOARD_COLS || b->marked[i].row < 0 ||
            b->marked[i].row >= BOARD_ROWS)
            return 0;
    }
    return r->ok;
}

// The order of these calls is the file format: a value added, removed or moved here needs the same
// change in parse_game_state_block, and normally a field in GameStateBlock and a line in
// apply_game_state_block.
void build_game_state_block(ByteWriter *w)
{
    bw_bytes(w, "SOSG", 4);
    bw_bytes(w, nullptr, 1000);
    bw_i32(w, GameType);
    write_ai_state_block(w);
    bw_i32(w, AutoPlay);
    // The length 31 is repeated in the parser and in the apply step; all three must agree.
    bw_bytes(w, &GameOptions, 31);
    // The seven gStateCarried values are spread among the others, each in its own place. The code
    // here only saves them and puts them back.
    bw_i32(w, gStateCarried[0]);
    bw_i32(w, g_attack_mark_value);
    bw_i32(w, CurrentUnit);
    bw_i32(w, gStateCarried[1]);
    bw_i32(w, NumOfTerrainMods);
    bw_i32(w, NumMoveableUnits);
    bw_i32(w, CurrentPlayer);
    // Written as the raw bytes of the structure, so a change to its layout also changes the block
    // and every value's position after it.
    bw_bytes(w, &ScenarioData, sizeof ScenarioData);
    bw_i32(w, gViewLeftCol);
    bw_i32(w, gViewTopRow);
    bw_i32(w, gStateCarried[2]);
    bw_i32(w, gStateCarried[3]);
    bw_i32(w, gViewMaxLeftCol);
    bw_i32(w, gViewMaxTopRow);
    bw_i32(w, gStateCarried[4]);
    bw_i32(w, gScrollPixelX);
    bw_i32(w, gScrollPixelY);
    bw_i32(w, CurrentPhase);
    bw_i32(w, BufferMode);
    bw_i32(w, ChargeUnit);
    bw_i32(w, g_attack_mark_hex);
    bw_i32(w, gMenuBarSpace);
    bw_i32(w, MenuBarShown);
    bw_i32(w, CurrentUnitHex);
    bw_i32(w, EnemyUnitHex);
    const char *dir = extended_dir ? extended_dir : "";
    // Capped one below the buffer size to leave room for the terminator. The stored length
    // includes that terminator: "abc" is written as 4 followed by the three letters and a zero
    // byte, and a null or empty folder as 1 and a zero byte.
    size_t len = strnlen(dir, EXTENDED_DIR_SIZE - 1);
    bw_i32(w, (int32_t)len + 1);
    bw_bytes(w, dir, len);
    bw_bytes(w, "", 1);
    // Limits the copy to the entries MoveableUnitList can hold, whatever the counter says.
    int n = NumMoveableUnits < 0 ? 0 : NumMoveableUnits > MAX_UNITS_ON_BOARD ? MAX_UNITS_ON_BOARD : NumMoveableUnits;
    bw_bytes(w, MoveableUnitList, n * sizeof(MoveableUnitEntry));
    bw_i32(w, CurrentTurn);
    bw_i32(w, TimeOfDaySlot);
    bw_bytes(w, BattleDateText, BATTLE_DATE_TEXT_SIZE);
    bw_i32(w, CampaignNum);
    bw_i32(w, SelectedBattle);
    bw_i32(w, CurrentBattleOfCampaign);
    bw_i32(w, gStateCarried[5]);
    bw_i32(w, gStateCarried[6]);
    write_board_grid_block(w);
    for (int s = 0; s < 2; s++)
        for (int i = 0; i < 8; i++)
            bw_i32(w, BoardBattleTallies[s][i]);
    bw_i32(w, ReassignCommanders[0]);
    bw_i32(w, ReassignCommanders[1]);
    for (int s = 0; s < 2; s++)
        for (int i = 0; i < 2; i++)
            bw_i32(w, BoardCaptureTallies[s][i]);
    bw_bytes(w, "EOSG", 4);
}

// Returns what checked_write returns, or 0 without writing when no buffer could be built. The
// buffer is freed in either case.
int write_game_state_block(int file)
{
    ByteWriter w = {};
    build_game_state_block(&w);
    KAZ_ASSERT(w.data != nullptr && "dummy != NULL");
    int n = w.data ? checked_write(file, w.data, (int)w.size, __FILE_NAME__, __LINE__) : 0;
    bw_free(&w);
    return n;
}

// Returns 0 so that a check can store its reason and fail in one statement; a text longer than
// why_size is cut off.
static int why_fail(char *why, int why_size, const char *text)
{
    snprintf(why, why_size, "%s", text);
    return 0;
}

// Returns 1 when the block is complete and consistent, otherwise 0 with the reason in why. The
// computer opponent's part is loaded directly into its live state by read_ai_state_block;
// everything else goes into b. The three counts come from the caller and describe the data the
// block must fit.
int parse_game_state_block(ByteReader *r, GameStateBlock *b, int num_units, int num_terrain_mods,
                           int num_terrains, char *why, int why_size)
{
    memset(b, 0, sizeof *b);
    br_bytes(r, nullptr, 4 + 1000);
    b->game_type = br_i32(r);
    trace_log(10003, "GameType=%d", b->game_type);
    // The groups block is laid out by the saved game's own type.
    int type_now = GameType;
    GameType = b->game_type;
    int ai_ok = read_ai_state_block(r, &b->ai_turn);
    // Put back before the result is looked at, so GameType is restored on the failure path too.
    GameType = type_now;
    if (!ai_ok)
        return why_fail(why, why_size, "the computer opponent's part of the saved game is damaged");
    b->auto_play = br_i32(r);
    br_bytes(r, b->options, 31);
    b->carried_new_game = br_i32(r);
    b->attack_mark_value = br_i32(r);
    b->current_unit = br_i32(r);
    b->carried_block1 = br_i32(r);
    b->num_terrain_mods = br_i32(r);
    b->num_moveable = br_i32(r);
    b->current_player = br_i32(r);
    br_bytes(r, &b->scenario, sizeof b->scenario);
    b->view_left = br_i32(r);
    b->view_top = br_i32(r);
    b->carried_a = br_i32(r);
    b->carried_b = br_i32(r);
    b->view_max_left = br_i32(r);
    b->view_max_top = br_i32(r);
    b->carried_c = br_i32(r);
    b->scroll_x = br_i32(r);
    b->scroll_y = br_i32(r);
    b->phase = br_i32(r);
    b->buffer_mode = br_i32(r);
    b->charge_unit = br_i32(r);
    b->attack_mark_hex = br_i32(r);
    b->menu_space = br_i32(r);
    b->menu_shown = br_i32(r);
    b->current_unit_hex = br_i32(r);
    b->enemy_unit_hex = br_i32(r);
    int32_t len = br_i32(r);
    // Tested before the length is judged, so a file that ends early is reported as such and not as
    // a bad folder name.
    if (!r->ok)
        return why_fail(why, why_size, "the file ends inside the saved-game state");
    // The length counts the terminator, so 1 is an empty name and EXTENDED_DIR_SIZE the longest
    // that fits; 0 would make the terminator below land before the array.
    if (len < 1 || len > EXTENDED_DIR_SIZE)
        return why_fail(why, why_size, "the battle folder of the saved game is too long");
    br_bytes(r, b->extended_dir, (size_t)len);
    b->extended_dir[len - 1] = 0;
    // Must precede the read, which takes its byte count from this value.
    if (b->num_moveable < 0 || b->num_moveable > MAX_UNITS_ON_BOARD)
        return why_fail(why, why_size, "the count of units that may still act is out of range");
    br_bytes(r, b->moveable, (size_t)b->num_moveable * sizeof(MoveableUnitEntry));
    b->current_turn = br_i32(r);
    b->time_slot = br_i32(r);
    br_bytes(r, b->battle_date, BATTLE_DATE_TEXT_SIZE);
    b->campaign_num = br_i32(r);
    b->selected_battle = br_i32(r);
    b->battle_of_campaign = br_i32(r);
    b->carried_d = br_i32(r);
    b->carried_e = br_i32(r);
    if (!read_board_grid_block(r, b))
        return why_fail(why, why_size, "the marked hexes of the saved game are out of range");
    for (int s = 0; s < 2; s++)
        for (int i = 0; i < 8; i++)
            b->tallies[s][i] = br_i32(r);
    b->reassign[0] = br_i32(r);
    b->reassign[1] = br_i32(r);
    for (int s = 0; s < 2; s++)
        for (int i = 0; i < 2; i++)
            b->captures[s][i] = br_i32(r);
    br_bytes(r, nullptr, 4);
    if (!r->ok)
        return why_fail(why, why_size, "the file ends inside the saved-game state");
    // Units are numbered from 0: with num_units 40, unit 39 passes and 40 is refused. A hexnum of
    // -1 is accepted as no hex.
    for (int i = 0; i < b->num_moveable; i++)
        if (b->moveable[i].unit < 0 || b->moveable[i].unit >= num_units ||
            (b->moveable[i].hexnum != -1 && !is_board_hexnum(b->moveable[i].hexnum)))
            return why_fail(why, why_size, "a unit that may still act is not in the file");
    // Here -1 is allowed as well, meaning that no unit is current.
    if (b->current_unit < -1 || b->current_unit >= num_units)
        return why_fail(why, why_size, "the current unit is not in the file");
    if (b->current_player != 0 && b->current_player != 1)
        return why_fail(why, why_size, "the side to move is neither side");
    if (b->num_terrain_mods != num_terrain_mods)
        return why_fail(why, why_size, "the terrain modifier count differs from the file's modifiers");
    if (b->scenario.x_hex < 1 || b->scenario.x_hex > BOARD_COLS || b->scenario.y_hex < 1 ||
        b->scenario.y_hex > BOARD_ROWS || b->scenario.num_terrains != num_terrains)
        return why_fail(why, why_size, "the saved board size or terrain count is out of range");
    // The copy of the scenario record is checked as the record itself.
    if (b->scenario.start_time_slot >= NUM_BOARD_TIME_SLOTS)
        return why_fail(why, why_size, "the saved start time slot is not within 0 to 28");
    if (b->time_slot < 0 || b->time_slot >= NUM_BOARD_TIME_SLOTS)
        return why_fail(why, why_size, "the saved time slot is not within 0 to 28");
    for (int32_t hex : {b->current_unit_hex, b->enemy_unit_hex})
        if (hex != -1 && !is_board_hexnum(hex))
            return why_fail(why, why_size, "a selected hex of the saved game is not on the board");
    return 1;
}

// Copies without checking anything, so b must come from a parse that returned 1. The counts and
// indexes used below rely on the ranges proved there.
void apply_game_state_block(const GameStateBlock *b)
{
    GameType = b->game_type;
    AutoPlay = b->auto_play;
    memcpy(&GameOptions, b->options, 31);
    gStateCarried[0] = b->carried_new_game;
    g_attack_mark_value = b->attack_mark_value;
    CurrentUnit = b->current_unit;
    gStateCarried[1] = b->carried_block1;
    NumOfTerrainMods = b->num_terrain_mods;
    NumMoveableUnits = b->num_moveable;
    CurrentPlayer = b->current_player;
    ScenarioData = b->scenario;
    gViewLeftCol = b->view_left;
    gViewTopRow = b->view_top;
    gStateCarried[2] = b->carried_a;
    gStateCarried[3] = b->carried_b;
    gViewMaxLeftCol = b->view_max_left;
    gViewMaxTopRow = b->view_max_top;
    gStateCarried[4] = b->carried_c;
    gScrollPixelX = b->scroll_x;
    gScrollPixelY = b->scroll_y;
    CurrentPhase = b->phase;
    BufferMode = b->buffer_mode;
    ChargeUnit = b->charge_unit;
    g_attack_mark_hex = b->attack_mark_hex;
    // The menu-bar values describe the window of the moment: dropped.
    CurrentUnitHex = b->current_unit_hex;
    EnemyUnitHex = b->enemy_unit_hex;
    memcpy(s_extended_dir, b->extended_dir, EXTENDED_DIR_SIZE);
    extended_dir = s_extended_dir;
    memcpy(MoveableUnitList, b->moveable, (size_t)b->num_moveable * sizeof(MoveableUnitEntry));
    CurrentTurn = b->current_turn;
    TimeOfDaySlot = b->time_slot;
    memcpy(BattleDateText, b->battle_date, BATTLE_DATE_TEXT_SIZE);
    // The stored text has no terminator of its own; this one goes just past it, so the array needs
    // one character more than BATTLE_DATE_TEXT_SIZE.
    BattleDateText[BATTLE_DATE_TEXT_SIZE] = 0;
    CampaignNum = b->campaign_num;
    SelectedBattle = b->selected_battle;
    CurrentBattleOfCampaign = b->battle_of_campaign;
    gStateCarried[5] = b->carried_d;
    gStateCarried[6] = b->carried_e;
    for (int i = 0; i < b->num_marked; i++)
        world_map[b->marked[i].column][b->marked[i].row].casualty_marks = b->marked[i].mark;
    memcpy(BoardBattleTallies, b->tallies, sizeof BoardBattleTallies);
    ReassignCommanders[0] = b->reassign[0];
    ReassignCommanders[1] = b->reassign[1];
    memcpy(BoardCaptureTallies, b->captures, sizeof BoardCaptureTallies);
    // Types 0 and 10 give side 0, types 1 and 11 side 1. Other types leave LocalSide as it is; for
    // types 4 and 5 in a modem game rebuild_modem_sides_after_load sets it.
    switch (GameType) {
    case 0: case 10: LocalSide = 0; break;
    case 1: case 11: LocalSide = 1; break;
    default: break;
    }
}

// Takes everything from the current file position to the end as the block. NumOfTerrainMods and
// NumOfBoardTerrains must already describe the loaded game, since the parser compares the block
// with them. Returns 1 when the state was applied, 0 when not.
int read_game_state_block(int file, int num_units)
{
    long here = _lseek(file, 0, SEEK_CUR);
    long end = _lseek(file, 0, SEEK_END);
    // Finding the end moved the file position; it must go back before the read.
    _lseek(file, here, SEEK_SET);
    size_t n = end > here ? (size_t)(end - here) : 0;
    // At least one byte is requested because malloc(0) may return null, which would look like a
    // lack of memory.
    uint8_t *data = static_cast<uint8_t *>(malloc(n ? n : 1));
    if (!data)
        return 0;
    checked_read(file, data, (int)n, __FILE_NAME__, __LINE__);
    ByteReader r;
    br_init(&r, data, n, 0);
    char why[128];
    int ok = parse_game_state_block(&r, &s_block, num_units, NumOfTerrainMods, NumOfBoardTerrains, why, sizeof why);
    free(data);
    if (ok)
        apply_game_state_block(&s_block);
    return ok;
}

// Run after the state is applied, as it reads GameType and CurrentPhase. Each machine works out
// its own side from the saved type and from whether it is the master. Outside the two battle
// halves it only shows a message and leaves the sides alone.
void rebuild_modem_sides_after_load()
{
    if (!modem_game)
        return;
    bool master = ModemMaster != 0;
    if (CurrentPhase == PHASE_BATTLE_FIRST_HALF || CurrentPhase == PHASE_BATTLE_SECOND_HALF) {
        bool first = CurrentPhase == PHASE_BATTLE_FIRST_HALF;
        if (GameType == 4) {
            LocalSide = master ? 0 : 1;
        } else if (GameType == 5) {
            LocalSide = master ? 1 : 0;
        } else {
            system_message_box("This is not a modem save game");
            assert_failed(0, "1 == 2", __FILE_NAME__, __LINE__);
            return;
        }
        // Side 0 moves in the first half and side 1 in the second. With type 4 in the first half
        // the master gets side 0 and AutoPlay 0, while the other machine gets side 1 and AutoPlay
        // 1.
        int to_move = first ? 0 : 1;
        AutoPlay = LocalSide == to_move ? 0 : 1;
    } else {
        system_message_box("Modem game saved during invalid phase");
    }
}

// Uses the fallback when the entry is outside the table or empty. gLastPermissionRefusal keeps the
// pointer, not a copy of the text. The result 0 lets a check refuse in one statement.
static int refuse_permission(int entry, const char *fallback)
{
    const char *text = (entry >= 0 && entry < NUM_MESSAGE_TEXTS && MessageText[entry]) ? MessageText[entry] : fallback;
    gLastPermissionRefusal = text;
    trace_log(LOG_TRACE, "%s", text);
    // The text comes from the message table: it is an argument, never the format.
    wait_message(2, "%s", text);
    return 0;
}

// In a modem game the machine whose side is to move may save at once, whatever the phase.
// Otherwise it must be the master, and the phase test still applies: in phase 930 the master may
// save, in 932 it is refused. Outside modem games AutoPlay 1 refuses first.
int may_save_game()
{
    // Cleared at the start of each check, so an empty text afterwards means permission was given.
    gLastPermissionRefusal = "";
    if (modem_game) {
        if (LocalSide == CurrentPlayer)
            return 1;
        if (!ModemMaster)
            return refuse_permission(266, "Master machine only is allowed to save games");
    } else if (AutoPlay == 1) {
        return refuse_permission(367, "Unable to save the game during computer's turn");
    }
    if (CurrentPhase >= 928 && CurrentPhase <= 931)
        return 1;
    return refuse_permission(368, "Only able to save game during movement and combat phases");
}

// AutoPlay counts only outside modem games. In a modem game it is also 1 while the other side
// moves, and the master may still load then.
int may_load_game()
{
    gLastPermissionRefusal = "";
    if (modem_game && !ModemMaster)
        return refuse_permission(267, "Master machine only is allowed to load games");
    if (!modem_game && AutoPlay == 1)
        return refuse_permission(370, "Unable to load a saved game during computer's turn");
    return 1;
}

int may_end_game_early()
{
    gLastPermissionRefusal = "";
    if (modem_game && !ModemMaster)
        return refuse_permission(274, "Master machine only may end games early");
    return 1;
}
