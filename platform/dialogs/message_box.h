// The tools' message boxes, with a test seam that answers in place of the
// user.
#pragma once
#include <windows.h>
#include <functional>

// Shows a message box owned by owner (null: the main window). The caption
// defaults to the program's name.
int DlgMessageBox(HWND owner, const char* text, const char* caption = nullptr,
                  UINT type = MB_OK);
int DlgMessageBox(const char* text, UINT type = MB_OK);
// Shows string id of the string table.
int DlgMessageBoxId(UINT stringId, UINT type = MB_OK);

// Test seam: when set, every box goes to the hook, whose answer stands for
// the user's.
using DlgMessageBoxHook = std::function<int(const char* text, const char* caption, UINT type)>;
void DlgSetMessageBoxHook(DlgMessageBoxHook hook);
