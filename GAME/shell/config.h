// The configuration sources read at start-up: "tarnwick.ini", the command
// line, and the option file "flags.cfg" with the option defaults.
#pragma once
#include <windows.h>

#include "shell/game_state.h"   // GameOptionsRecord

// ---- tarnwick.ini (section "main") -------------------------------------
// Each value the profile functions return fits in INI_VALUE_SIZE
// characters with its terminator; CdRootPath also takes "TARNWICK\".
constexpr int INI_VALUE_SIZE = 200;
constexpr int INI_PATH_SIZE = MAX_PATH + 16;
constexpr int CD_ROOT_PATH_SIZE = INI_VALUE_SIZE + 16;

extern char IniFilePath[INI_PATH_SIZE];       // current folder + "\tarnwick.ini"
extern char CdRootPath[CD_ROOT_PATH_SIZE];    // key cdrootpath + "TARNWICK\"
extern char GamePath[INI_VALUE_SIZE];         // key gamepath
extern char LanguageDir[INI_VALUE_SIZE];      // key language
extern int VictoryWeightP1;                   // percent; 10 without the file
extern int VictoryWeightP2;

// Reads the file in the current folder; without it the defaults stay.
void read_ini_settings();

// ---- Command line ------------------------------------------------------
// The module that dialogs, menus, keys, the icon and the texts come from: a
// language library chosen by options 1 to 4, else the program (set by
// WinMain when still 0).
extern HMODULE ResourceModule;

extern int command_line_no_combat_log;   // c, l: the combat log records
extern int command_line_no_wibra_log;    // f, l: the trace and AI logs record
extern int command_line_no_modem_log;    // m, l: the modem log is not written
extern int AiMoveRollsMild;              // cleared by a
extern int ForceLeaderHit;               // d
extern int SkipIntroVideo;               // i
extern int NoVideos;                     // v
extern int SoundFxOff;                   // p, s, x
extern int MusicOff;                     // s, x
extern int SoundMenuOff;                 // p, s, x
// Set by option h or ?: the help box waits until the message texts it is
// made of are loaded (show_pending_command_line_help).
extern int CommandLineHelpPending;

// Resets the switches, then applies every "-x" or "/x" of the text.
void parse_command_line(const char *text);
// Applies the option letter at *option.
void handle_command_option(const char *option);
// The help text from the message texts; returns its length.
int build_command_line_help(char *out, int size);
// Shows the help box and ends the program with exit code 1.
void show_command_line_help();
// Shows the help when an option asked for it (after the texts are loaded).
void show_pending_command_line_help();
// Test seam: when set, show_command_line_help calls it with the exit code
// instead of ending the process, and returns.
typedef void (*ConfigExitHook)(int code);
extern ConfigExitHook gConfigExitHook;

// ---- flags.cfg ---------------------------------------------------------
#define FLAGS_CFG_FILE "flags.cfg"
constexpr int NUM_OPTION_BYTES = 31;

// The turn time limit in force, in minutes (0 none).
extern int TurnTimeLimit;

// The option defaults (called once, by the first game-state reset).
void set_game_option_defaults();
// Reads "flags.cfg" over the options in memory; a short file fills only
// its leading bytes. TurnTimeLimit := byte 14.
void load_flags_cfg();
// Writes the 31 option bytes to "flags.cfg". In editor mode the options
// that the editor forces are written as they were before it
// (gOptionsOutsideEditor), so that leaving the editor gets them back.
void save_flags_cfg();
extern GameOptionsRecord gOptionsOutsideEditor;
