// Corps commander reassignment of the board model (phase 979) and its
// modeless box, the second message box ("MyMsgBoxWindowClassNew").
#pragma once
#include <cstdint>
#include <windows.h>

#include "screens/screen_services.h"

constexpr int MAX_STRINGS_NEW = 20;   // "num_of_strs_new < MAX_STRINGS"
constexpr int BOX_NEW_DONE = 1035;
constexpr int BOX_NEW_NEXT = 1034;
constexpr int BOX_NEW_PREV = 3;

struct ButtonInfoNewRecord {
    int32_t x, y, w, h;
    int32_t xt, yt;
    char caption[8];
    int32_t flags;      // 1 up, 2 pressed, 4 keyboard focus
    int32_t command;
};

extern HWND hwndMyMsgBoxNew;
extern int gReassignUnit;
extern int gReplaceOpenMsgBox;
extern ButtonInfoNewRecord ButtonInfoNew[3];
extern int gMsgBoxNewWidth, gMsgBoxNewHeight;
extern char *gMsgBoxNewLines[MAX_STRINGS_NEW];
extern int gMsgBoxNewLineCount;

// 1 when the unit belongs to side, stands on the board and its leader is a
// corps commander.
int is_commander_unit(int unit, int side);
int show_msg_box_new(int ignored, const char *text, const char *header, int type);
// Splits the text and sizes the box and its buttons (needs the dialog
// font). 0, or -1 for a text of too many lines (nothing changed).
int layout_msg_box_new(const char *text);
void corps_commander_box_command(int which);
void refresh_commander_box();
// 1 moved, 0 refused (a message shown).
int reassign_commander_board(int unit, int column, int row);
// 1 found (the current unit and gReassignUnit), 0 none (a message shown).
int select_commander_unit(int from, int side, int forward);
void mark_commander_radius(int unit);
// The commander list of the open box (built when it opens).
void build_commander_list(int side);
int lookup_commander_hex(int leader_id);

LRESULT CALLBACK msg_box_new_wnd_proc(HWND, UINT, WPARAM, LPARAM);
