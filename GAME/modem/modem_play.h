// Modem play: the game start on both machines, the sides, synchronisation
// and the packet loop that carries out what the peer sends.
#pragma once
#include <cstdint>
#include <windows.h>

#include "modem/modem_services.h"   // the sync waits, modem_peer_lost, the modem state

// The last handled sequence number (-1 none): the same number again is a
// repeat and is dropped.
extern int gModemLastHandledSequence;
// 1 when the peer has the same scenario file (its answer to the check).
extern int gScenarioExistsAnswer;
// While set (video playback) the idle poll does nothing.
extern int gModemPollDisabled;
// The peer's answer to an option change.
extern int gOptionChangeAccepted;
// The remote click of a board click carried out for the peer.
extern int gRemoteClick;
extern int gRemoteClickHex;
// The word argument of the packet carried out last (cleared for each).
extern int gModemPacketWord;

// The catalogue battle that the peer's scenario name named (-1 none).
extern int gModemScenarioBattle;
// The message id of the last answer received.
extern int gModemLastReplyId;
// The connection dialog while it is open, else null.
extern HWND gModemConnectWindow;
// A value from the peer out of its range: the link is ended with this code.
constexpr int MODEM_ERROR_BAD_PEER_VALUE = 25;

// Clears the packet loop's, the game start's and chat's state.
void reset_modem_play_state();

// ---- The packet loop ----
void modem_packet_loop();
// One receive of the idle poll without its busy guard (the loops that wait
// inside a modem routine use it).
void modem_poll_step();
// The receive side of a game start: a saved game (type 5) or a scenario
// (type 17) named by the peer.
void receive_modem_game(int type, const char *name);
// Goes to the title unless the battle result is showing.
void modem_return_to_title();
// The peer's DISCONNECT_PACKET: closes chat, ends the modem game and goes
// to the title.
void modem_take_disconnect();

// ---- The game start ----
// The description page (phase 992) of a modem start, until its player
// continues; 0 when the program quits or the link went down. The peer's
// packets meanwhile are answered and kept.
int run_modem_description_page();
// The peer's packets kept while this machine showed the description page:
// 1 once when its reply packet came then; the rest carried out in order.
int take_held_reply();
void carry_out_held_packets();
void forget_held_packets();
constexpr int MODEM_FILE_SAVED_GAME = 8;
constexpr int MODEM_FILE_SCENARIO = 6;
// On the machine that chose the battle; kind 8 a saved game, else a
// scenario. 1 when the game started.
int start_modem_game_with_file(int kind, const char *file, const char *info);
// 1 when the peer took the game type and the file name and, for a
// scenario, has the same file.
int send_filename_and_info(int kind, const char *file, const char *info);
// LocalSide and AutoPlay once the game is loaded on both machines; 1 done.
int handle_modem_syncing_after_file_transfer();
// LocalSide from the game type and the roles.
void set_local_side_from_roles();
// The side this machine plays for a game type and role (-1 not a modem type).
int local_side_for(int game_type, int master);

// ---- Files ----
// Exclusive or of every byte of the file, each widened from a signed byte;
// 0 when it cannot be read.
int32_t file_xor_checksum(const char *path);
// 1 when the peer's scenario name names a battle whose data file exists
// here with the same checksum.
int check_scenario_exists(int battle, int32_t checksum, int byte_argument);
// The catalogue battle whose data file the name names, or -1.
int find_battle_by_file_name(const char *name);
// 1 when the name is a plain saved-game file name of the current folder:
// letters, digits, '_' and '-' with one ".sav", no folder, drive or device.
int is_plain_saved_game_name(const char *name);
// The first "common\savegame\modm%04d.sav" that names no file (numbers 0
// to 9998); 0 when all are taken.
int first_free_modem_save_name(char *out, int size);
// Copies the received saved game to its first free name in 2048-byte
// blocks, then deletes the received one; 0, or the modem error 13.
int store_received_saved_game(const char *name, char *stored, int size);

// ---- Synchronisation ----
// sync_up_with_peer and sync_up_with_peer_long_wait: modem_services.h.

// ---- Chat ----
extern int gChatAllowed;         // this machine may go into chat now
extern int gChatOn;
extern int gChatSettingUp;
extern int gChatStarter;
extern int gPeerChatAllowed;
extern int gChatSavedAutoPlay;
// The remote text as control 1053 shows it.
extern char gChatRemoteText[256];
void chat_menu_command(int from_button);
void cleanup_chat_mode(int send);
// A chat piece received (CHAT_PACKET data).
void receive_chat_piece(const uint8_t *piece);
// Sends a typed text in pieces of 18 characters.
void send_chat_text(const char *text);
// The chat window (dialog 130), or null.
extern void *gChatWindow;

// ---- Message-box answers ----
extern int gWaitingForAnswer;
// Queues an answer from the peer; -1 when the queue is full.
int queue_message_reply(int message_id, int answer);
// The oldest queued answer, which must be for the message id.
int take_message_reply(int expected_message_id);

// Test seam: called at each idle step of the description loop and of
// waits that run a message loop, instead of waiting for a message.
typedef void (*ModemIdleHook)();
extern ModemIdleHook gModemIdleHook;

// ---- The end of a battle ----
// A hash of the board's units, the turn and the random seed.
uint32_t board_state_fingerprint();
// log_modem_battle_end: modem_services.h.
