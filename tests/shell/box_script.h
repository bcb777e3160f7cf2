// Scripted answers for the shell's standard boxes and the end of the
// program, so error paths run without a window or the process ending.
#pragma once
#include <deque>
#include <string>
#include <vector>

#include <windows.h>

#include "shell/errors.h"
#include "shell/game_messages.h"

struct ShownBox {
    std::string text;
    std::string caption;
    unsigned style;
};

inline std::vector<ShownBox> gShownBoxes;
inline std::deque<int> gBoxAnswers;   // taken in order; IDIGNORE/IDYES when empty
inline std::vector<int> gProgramEnds;  // exit codes of "ended" programs

inline int scripted_box(const char *text, const char *caption, unsigned style)
{
    gShownBoxes.push_back({text, caption, style});
    if (!gBoxAnswers.empty()) {
        int answer = gBoxAnswers.front();
        gBoxAnswers.pop_front();
        return answer;
    }
    return (style & 0xF) == MB_ABORTRETRYIGNORE ? IDIGNORE : IDYES;
}

inline void scripted_end(int code) { gProgramEnds.push_back(code); }

// The game's own boxes: recorded with the header as caption and the style
// of their buttons; an answer is taken from the same queue. The default is
// the box's focused button (OK, Yes, or No for type 9999).
inline unsigned game_box_style(int type)
{
    switch (type) {
    case 0: return MB_OK;
    case 3: return MB_YESNOCANCEL;
    default: return MB_YESNO;
    }
}

// For fixtures with a standard-box hook of their own: the game's box asks
// that hook, with the header as caption and the style of its buttons.
inline int game_box_through_system_hook(const char *text, const char *header, int type)
{
    int answer = gMessageBoxHook ? gMessageBoxHook(text, header, game_box_style(type))
                                 : (type == 9999 ? IDNO : IDYES);
    return type == 0 ? 1 : answer;
}

inline int scripted_game_box(const char *text, const char *header, int type)
{
    gShownBoxes.push_back({text, header, game_box_style(type)});
    int answer = type == 0 ? 1 : type == 9999 ? IDNO : IDYES;
    if (!gBoxAnswers.empty()) {
        answer = gBoxAnswers.front();
        gBoxAnswers.pop_front();
    }
    // An OK box has only its one answer.
    return type == 0 ? 1 : answer;
}

inline void install_box_script()
{
    gShownBoxes.clear();
    gBoxAnswers.clear();
    gProgramEnds.clear();
    gMessageBoxHook = scripted_box;
    gProgramEndHook = scripted_end;
    gGameBoxHook = scripted_game_box;
    reset_fatal_error_state();
}

// Number of fatal-error boxes (Abort/Retry/Ignore) shown so far.
inline int fatal_boxes_shown()
{
    int n = 0;
    for (const ShownBox &b : gShownBoxes)
        if ((b.style & 0xF) == MB_ABORTRETRYIGNORE)
            n++;
    return n;
}

// Reads a whole text file in text mode ("" when missing).
inline std::string read_text_file(const char *path)
{
    std::string out;
    FILE *f = fopen(path, "r");
    if (!f)
        return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
        out.append(buf, n);
    fclose(f);
    return out;
}

// A fresh, empty "logs" folder in the test's working folder.
inline void fresh_logs_folder()
{
    DeleteFileA("logs\\wibra.log");
    DeleteFileA("logs\\combat.log");
    DeleteFileA("logs\\ai.log");
    CreateDirectoryA("logs", nullptr);
}
