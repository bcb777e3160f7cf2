// What the layers below ask of the computer opponent.
#pragma once

struct ByteReader;
struct ByteWriter;

// ---- Its log ----
// Records one entry in "logs\ai.log" while command_line_no_wibra_log is 1
// (kind 3 dropped); kind 2 also appends the back log to the file. Returns 0.
int write_ai_log(int kind, const char *format, ...) __attribute__((format(printf, 2, 3)));

// ---- Its answer to a game message it must answer ----
int get_ai_message_box_choice(int message_id, const char *text);

// ---- Its phase ----
// 1 while the computer (or the peer) plays the side to move.
int is_ai_turn();
// Starts its phase (it acts only while AutoPlay is set).
void start_ai_turn();
void end_ai_turn();

// ---- Its status on the message bar ----
// The message bar shows the text, or MessageText[number].
void show_opponent_status_text(const char *text);
void show_opponent_status_text(int number);

// ---- Its moves ----
// 0 for no hex or a move cost below 1; else the stacking test.
int can_ai_unit_enter_hex(int unit, int hex);
// The computer's adjustments of a board move once its path is known: the
// trial points written back, the path cut to what the points pay for, and
// an attack that no longer ends next to its target dropped ("Modified Ending
// Hex", "Attack was cancelled"). Returns the attack flag.
int ai_adjust_board_move(int unit, int attack, int *count, int *path);

// ---- Its groups, saved, loaded and reset with the game ----
// Game types 0, 1, 10 and 11: the computer side's 50 group records, each
// active one followed by its three unit lists.
void save_ai_groups(ByteWriter *w);
// 1 when the groups were read (or the game type carries none); 0 for a
// damaged block, which changes nothing.
int load_ai_groups(ByteReader *r);
void reset_ai_state();
void reset_ai_groups();
void free_ai_groups();
// A unit was deleted: its orders are skipped, and the numbers of the units
// after it move down by one in the orders and the groups.
void renumber_ai_units_after_delete(int unit);

// ---- Its preferences ----
// Reads "aiprefs.txt" from the working folder; a value the file does not
// set keeps what it held.
void read_aiprefs();
