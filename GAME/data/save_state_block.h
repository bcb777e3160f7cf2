// The state block at the end of a board saved game ("SOSG" .. "EOSG") and
// the permission checks for saving, loading and ending a game early.
#pragma once
#include <cstdint>

#include "board/board_services.h"
#include "data/board_file_bytes.h"
#include "data/data_services.h"

constexpr int EXTENDED_DIR_SIZE = 1024;
constexpr int BATTLE_DATE_TEXT_SIZE = 31;
constexpr int MAX_MARKED_CELLS = 2500;

// Board-model game state that its saved games carry (board_game_globals.cpp;
// BufferMode and gStateCarried: data/data_services.h).
extern int ChargeUnit;
extern char BattleDateText[36];
extern int CampaignNum;
extern int SelectedBattle;
extern int CurrentBattleOfCampaign;
// The text of the last refusal of a permission check (empty when allowed).
extern const char *gLastPermissionRefusal;

struct MarkedCell {
    int32_t column, row;
    uint32_t mark;
};

// The block as read, checked before anything is applied.
struct GameStateBlock {
    int32_t game_type, ai_turn, auto_play;
    uint8_t options[31];
    int32_t carried_new_game, attack_mark_value, current_unit, carried_block1, num_terrain_mods;
    int32_t num_moveable, current_player;
    BoardScenarioRecord scenario;
    int32_t view_left, view_top, carried_a, carried_b, view_max_left, view_max_top, carried_c;
    int32_t scroll_x, scroll_y, phase, buffer_mode, charge_unit, attack_mark_hex;
    int32_t menu_space, menu_shown, current_unit_hex, enemy_unit_hex;
    char extended_dir[EXTENDED_DIR_SIZE];
    MoveableUnitEntry moveable[MAX_UNITS_ON_BOARD];
    int32_t current_turn, time_slot;
    char battle_date[BATTLE_DATE_TEXT_SIZE];
    int32_t campaign_num, selected_battle, battle_of_campaign, carried_d, carried_e;
    int32_t num_marked;
    MarkedCell marked[MAX_MARKED_CELLS];
    int32_t tallies[2][8];
    int32_t reassign[2];
    int32_t captures[2][2];
};

void build_game_state_block(ByteWriter *w);
int write_game_state_block(int file);
// Reads the block at the reader's position; 0 with the reason in why when a
// count, unit number or hex lies outside what the file holds.
int parse_game_state_block(ByteReader *r, GameStateBlock *block, int num_units, int num_terrain_mods,
                           int num_terrains, char *why, int why_size);
void apply_game_state_block(const GameStateBlock *block);
int read_game_state_block(int file, int num_units);
void write_ai_state_block(ByteWriter *w);
int read_ai_state_block(ByteReader *r, int32_t *turn);
void write_board_grid_block(ByteWriter *w);
int read_board_grid_block(ByteReader *r, GameStateBlock *block);
// In a modem game: LocalSide and AutoPlay from GameType, the master flag and
// the phase of the loaded game.
void rebuild_modem_sides_after_load();
int modem_game_active();

int may_save_game();
int may_load_game();
int may_end_game_early();
