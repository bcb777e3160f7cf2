/*
 * Collects the program's settings from tarnwick.ini in the current folder, from the command line
 * and from flags.cfg, and keeps them in globals. The help option only sets a flag, and
 * show_pending_command_line_help acts on it once the message texts are loaded. load_flags_cfg lays
 * the file's bytes over GameOptions, so set_game_option_defaults has to come first if a missing or
 * short file is to leave the defaults. save_flags_cfg writes the same record back, with some
 * values replaced while the editor is active.
 */
#include "shell/config.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shell/game_state.h"
#include "shell/message_texts.h"
#include "shell/system_message_box.h"

char IniFilePath[INI_PATH_SIZE];
char CdRootPath[CD_ROOT_PATH_SIZE];
char GamePath[INI_VALUE_SIZE];
char LanguageDir[INI_VALUE_SIZE];
int VictoryWeightP1 = 10;
int VictoryWeightP2 = 10;

HMODULE ResourceModule;

int command_line_no_combat_log;
int command_line_no_wibra_log;
int command_line_no_modem_log;
int AiMoveRollsMild = 1;
int ForceLeaderHit;
int SkipIntroVideo;
int NoVideos;
int SoundFxOff;
int MusicOff;
int SoundMenuOff;
int CommandLineHelpPending;
ConfigExitHook gConfigExitHook;

int TurnTimeLimit;

static bool is_plain_file(const char *path)
{
    DWORD attr = GetFileAttributesA(path);
    return attr != INVALID_FILE_ATTRIBUTES && !(attr & FILE_ATTRIBUTE_DIRECTORY);
}

// ---- tarnwick.ini ------------------------------------------------------

void read_ini_settings()
{
    // Without an ini file this root stays, and the path ends up as "\TARNWICK\".
    strcpy(CdRootPath, "\\");
    GamePath[0] = 0;
    LanguageDir[0] = 0;

    // The current folder may be as long as Windows allows; a folder that
    // does not fit leaves no path, and so no file.
    char folder[MAX_PATH];
    DWORD n = GetCurrentDirectoryA(sizeof folder, folder);
    IniFilePath[0] = 0;
    // When the buffer is too small, GetCurrentDirectoryA returns the size it needs, so n at or
    // above the buffer size means that folder was not filled.
    if (n > 0 && n < sizeof folder) {
        // Only a drive's root, such as "C:\", already ends in a backslash; "C:\games" needs one
        // added.
        const char *sep = folder[n - 1] == '\\' ? "" : "\\";
        snprintf(IniFilePath, sizeof IniFilePath, "%s%starnwick.ini", folder, sep);
    }

    if (IniFilePath[0] && is_plain_file(IniFilePath)) {
        // The value is held to INI_VALUE_SIZE, not to the size of CdRootPath, because "TARNWICK\"
        // is still to be appended.
        GetPrivateProfileStringA("main", "cdrootpath", "error", CdRootPath, INI_VALUE_SIZE,
                                 IniFilePath);
        GetPrivateProfileStringA("main", "gamepath", "error", GamePath, sizeof GamePath,
                                 IniFilePath);
        GetPrivateProfileStringA("main", "language", "error", LanguageDir, sizeof LanguageDir,
                                 IniFilePath);
        char scratch[INI_VALUE_SIZE];
        GetPrivateProfileStringA("main", "victoryweightp1", "error", scratch, sizeof scratch,
                                 IniFilePath);
        // atoi gives 0 for text that does not start with a number, the fallback word "error"
        // included; the initial weight of 10 stays only when there is no ini file.
        VictoryWeightP1 = atoi(scratch);
        GetPrivateProfileStringA("main", "victoryweightp2", "error", scratch, sizeof scratch,
                                 IniFilePath);
        VictoryWeightP2 = atoi(scratch);
    }
    // Nothing is put between the two parts, so the root must bring its own backslash: "D:\"
    // becomes "D:\TARNWICK\".
    size_t used = strlen(CdRootPath);
    snprintf(CdRootPath + used, sizeof CdRootPath - used, "%s", "TARNWICK\\");
}

// ---- Command line ------------------------------------------------------

// A language library is taken only from the program's own folder, so that
// a file of that name in the current folder or on the path is never run.
static HMODULE load_language_library(const char *name)
{
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    // A result as large as the buffer means the path was cut, and a library must not be loaded
    // from a cut path.
    if (n == 0 || n >= sizeof path)
        return nullptr;
    char *slash = strrchr(path, '\\');
    // The backslash is counted in: for "C:\game\prog.exe" the length is 8, and the library name
    // replaces "prog.exe".
    size_t folder_len = slash ? (size_t)(slash - path + 1) : 0;
    if (folder_len + strlen(name) + 1 > sizeof path)
        return nullptr;
    strcpy(path + folder_len, name);
    // Keeps Windows from putting up its own error box when the library cannot be loaded. The mode
    // applies to the whole process, so the old one is put back right after.
    UINT old_mode = SetErrorMode(SEM_NOOPENFILEERRORBOX | SEM_FAILCRITICALERRORS);
    HMODULE module = LoadLibraryExA(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    SetErrorMode(old_mode);
    return module;
}

void handle_command_option(const char *option)
{
    // Only the first character counts, in either case. The cast is needed because tolower is
    // undefined for negative values, which char can give for accented letters.
    switch (tolower((unsigned char)*option)) {
    // A library that cannot be loaded leaves ResourceModule null, and a later language digit
    // replaces an earlier one.
    case '1': ResourceModule = load_language_library("edll.dll"); break;
    case '2': ResourceModule = load_language_library("fdll.dll"); break;
    case '3': ResourceModule = load_language_library("gdll.dll"); break;
    case '4': ResourceModule = load_language_library("sdll.dll"); break;
    // The help is made of message texts, which are loaded after the command
    // line: it is shown once they are there.
    case '?':
    case 'h': CommandLineHelpPending = 1; break;
    case 'a': AiMoveRollsMild = 0; break;
    case 'c': command_line_no_combat_log = 1; break;
    case 'd': ForceLeaderHit = 1; break;
    case 'f': command_line_no_wibra_log = 1; break;
    case 'i': SkipIntroVideo = 1; break;
    case 'l':
        command_line_no_modem_log = 1;
        command_line_no_combat_log = 1;
        command_line_no_wibra_log = 1;
        break;
    case 'm': command_line_no_modem_log = 1; break;
    // Silences effects and menu sounds but leaves the music on, unlike s and x.
    case 'p': SoundFxOff = 1; SoundMenuOff = 1; break;
    case 's':
    case 'x': MusicOff = 1; SoundFxOff = 1; SoundMenuOff = 1; break;
    case 'v': NoVideos = 1; break;
    default: break;   // u and unknown letters
    }
}

void parse_command_line(const char *text)
{
    // These switches return to their defaults before the text is looked at, so a null text also
    // clears what an earlier call set.
    SoundFxOff = MusicOff = SoundMenuOff = 0;
    NoVideos = SkipIntroVideo = 0;
    command_line_no_combat_log = command_line_no_modem_log = command_line_no_wibra_log = 0;
    AiMoveRollsMild = 1;
    if (!text)
        return;
    const char *p = text;
    while (*p) {
        // Text outside an option is skipped one character at a time, so a dash inside a word
        // counts too: "my-video" sets v.
        if (*p != '-' && *p != '/') {
            p++;
            continue;
        }
        p++;
        // A dash or slash at the very end has no letter after it; stepping further would run past
        // the terminator.
        if (*p) {
            handle_command_option(p);
            p++;
        }
        // "-i -v" and "-i-v" give i and v; "-iv" gives i alone.
        if (*p && *p != '-' && *p != '/')
            p++;
    }
}

int build_command_line_help(char *out, int size)
{
    int n = snprintf(out, size,
                     "Version %.2f\r\n"
                     "\r\n"
                     "Valid Command Line Options  (Preceded by '-' or '/')\r\n"
                     "     \r\n"
                     "%s%s%s%s"
                     "-m\tDon't create modem.log\r\n"
                     "-c\tDon't create combat.log\r\n"
                     "-f\tDon't create wibra.log\r\n"
                     "-l\tDon't create any log files\r\n"
                     "-v\tDo not show any videos\r\n"
                     "     \r\n",
                     1.39, message_text(357), message_text(354), message_text(355),
                     message_text(356));
    // snprintf returns the length the whole text needed. For a cut text the result is size - 1,
    // the number of characters really in out.
    return n < size ? n : size - 1;
}

void show_command_line_help()
{
    char text[2048];
    build_command_line_help(text, sizeof text);
    system_message_box("%s", text);
    // With a hook set, this function returns to its caller instead of ending the program.
    if (gConfigExitHook) {
        gConfigExitHook(1);
        return;
    }
    exit(1);
}

void show_pending_command_line_help()
{
    if (!CommandLineHelpPending)
        return;
    // Cleared before the help is shown, because with an exit hook control comes back here and a
    // second call must not show it again.
    CommandLineHelpPending = 0;
    show_command_line_help();
}

// ---- flags.cfg ---------------------------------------------------------

static_assert(sizeof(GameOptionsRecord) == NUM_OPTION_BYTES, "flags.cfg holds 31 bytes");

// The program has no console: these notes go to the debugger output.
static void console_text(int entry)
{
    OutputDebugStringA(message_text(entry));
    OutputDebugStringA("\r\n");
}

void set_game_option_defaults()
{
    // Options not set below are therefore off or zero.
    memset(&GameOptions, 0, sizeof GameOptions);
    GameOptions.eot_resupply[0] = 1;
    GameOptions.eot_resupply[1] = 1;
    GameOptions.FOW = 1;
    GameOptions.animate_moves = 1;
    GameOptions.music = 1;
    GameOptions.sound_effects = 1;
    GameOptions.auto_select = 1;
    GameOptions.range_grayout = 1;
    GameOptions.video_clips = 1;
}

void load_flags_cfg()
{
    // With no file, or one that cannot be opened, GameOptions and TurnTimeLimit keep their values
    // and only a debugger note is written.
    if (!is_plain_file(FLAGS_CFG_FILE)) {
        console_text(319);
        return;
    }
    FILE *f = fopen(FLAGS_CFG_FILE, "rb");
    if (!f) {
        console_text(318);
        return;
    }
    uint8_t bytes[NUM_OPTION_BYTES];
    size_t n = fread(bytes, 1, sizeof bytes, f);
    fclose(f);
    // Only the bytes actually read are copied: a file of 20 bytes replaces the first 20 options
    // bytes and leaves the other 11 as they were.
    memcpy(game_option_bytes(), bytes, n);
    TurnTimeLimit = GameOptions.time_limit;
}

// While gEditMode is set, save_flags_cfg takes five options from here instead of from GameOptions,
// so it must hold valid values by then.
GameOptionsRecord gOptionsOutsideEditor;

void save_flags_cfg()
{
    // The replacements go into a copy, so saving from the editor does not change the options in
    // use.
    GameOptionsRecord kept = GameOptions;
    if (gEditMode) {
        kept.time_limit = gOptionsOutsideEditor.time_limit;
        kept.FOW = gOptionsOutsideEditor.FOW;
        kept.LOS = gOptionsOutsideEditor.LOS;
        kept.music = gOptionsOutsideEditor.music;
        kept.LOF = gOptionsOutsideEditor.LOF;
    }
    FILE *f = fopen(FLAGS_CFG_FILE, "wb");
    if (!f) {
        console_text(317);
        return;
    }
    // The record is written as raw bytes, so the order of its fields is the file format. Moving a
    // field would keep the size, and pass the size check, but give existing files another meaning.
    fwrite(&kept, 1, NUM_OPTION_BYTES, f);
    fclose(f);
}
