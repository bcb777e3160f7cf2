// The board model's campaign: what a battle's end carries to the next
// battle (the unit roster, the leader and weapon databases), the battle's
// end (statistics, campaign save, end video) and the roster's reset.
#pragma once

constexpr int NUM_RANK_TITLES = 6;
constexpr int PHASE_BOARD_BATTLE_RESULT = 983;

// Whether side 0 or 1 won the board battle just ended; the board's
// end-of-battle test sets it (-1: decided here by the victory-point tallies).
extern int gBoardWinningSide;
// The six rank titles, message texts 1 to 6 (positions 0 to 5).
extern char gRankTitles[NUM_RANK_TITLES][16];

// Copies the board units, leaders and weapons as the battle ended.
void carry_board_tables();
// Releases the carried copies.
void release_carried_board_tables();
// Restores the carried units (0), leaders (1) or weapons (2) into the board
// tables and gives their number; -1 when nothing is carried.
int restore_carried_board_tables(int which);

// The end of a board battle (see the campaign files): for a campaign game
// type the statistics, the carried copies and the campaign save; then the
// end video and the battle result phase.
void end_campaign_battle();
// gRankTitles from the message texts.
void load_rank_titles();
// Experience and leader ratings after the battle, leader titles, health.
void update_board_campaign_statistics();
// The first "common\savegame\camp%04d.sav" that names no file (9998 when
// all are taken); the game is saved there as a board saved game.
void board_campaign_save_name(char *out, int size);
int save_board_campaign_game();
// The next board battle of the campaign: its path from the catalogue, the
// phase-992 page run in a local message loop with gModemDescWait set until
// its button sets gModemDescDone (or WM_QUIT comes, which is posted again), then the
// battle loaded as a campaign continuation with the carried tables, which are
// released afterwards. 1 when the battle was loaded.
constexpr int PHASE_NEXT_BOARD_BATTLE = 992;
// Test seam: called at each idle step of that loop instead of waiting.
typedef void (*NextBattleIdleHook)();
extern NextBattleIdleHook gNextBattleIdleHook;
int start_next_campaign_battle();
// Clears the computer opponent's state, the reinforcement counters and
// status bit 4096 of every board unit.
void reset_board_units_between_battles(int side);
