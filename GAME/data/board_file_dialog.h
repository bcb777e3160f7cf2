// The common open and save dialogs of the board file and scenario commands.
#pragma once

constexpr int FILE_DIALOG_PATH_SIZE = 256;

// Runs the dialog of the menu command (40005, 40006, 40114, 40117, 40126):
// 1 with the chosen path (at most 255 characters) in out_path, 0 when
// cancelled.
int open_file_dialog(char *out_path, int command);
