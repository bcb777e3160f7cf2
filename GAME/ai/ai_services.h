// What the layers below ask of the computer opponent.
#pragma once

struct ByteReader;
struct ByteWriter;

// Its log "logs\ai.log": records one entry while command_line_no_wibra_log
// is 1 (kind 3 dropped); kind 2 also appends the back log to the file.
// Returns 0.
int write_ai_log(int kind, const char *format, ...) __attribute__((format(printf, 2, 3)));

// Its answer to a game message it must answer.
int get_ai_message_box_choice(int message_id, const char *text);

// Its phase: 1 while the computer (or the peer) plays the side to move; the
// start of its phase (it acts only while AutoPlay is set) and the end.
int is_ai_turn();
void start_ai_turn();
void end_ai_turn();

// Its status on the message bar: the text, or MessageText[number].
void show_opponent_status_text(const char *text);
void show_opponent_status_text(int number);

// Its moves: whether its unit may enter a hex (0 for no hex or a move cost
// below 1; else the stacking test), and its adjustments of a board move
// once its path is known: the trial points written back, the path cut to
// what the points pay for, and an attack that no longer ends next to its
// target dropped ("Modified Ending Hex", "Attack was cancelled"). Returns
// the attack flag.
int can_ai_unit_enter_hex(int unit, int hex);
int ai_adjust_board_move(int unit, int attack, int *count, int *path);

// Its groups: game types 0, 1, 10 and 11 save the computer side's 50 group
// records in a saved game's state block, each active one followed by its
// three unit lists; the load answers 1 when the groups were read (or the
// game type carries none), 0 for a damaged block, which changes nothing.
// The resets and frees of a new or loaded game; the renumbering after a
// unit was deleted.
void save_ai_groups(ByteWriter *w);
int load_ai_groups(ByteReader *r);
void reset_ai_state();
void reset_ai_groups();
void free_ai_groups();
void renumber_ai_units_after_delete(int unit);

// Its preferences: reads "aiprefs.txt" from the working folder; a value the
// file does not set keeps what it held.
void read_aiprefs();
