// The common open and save dialogs.
#include "data/board_file_dialog.h"

#include <cstring>

#include <windows.h>
#include <commdlg.h>

#include "data/data_paths.h"
#include "shell/errors.h"
#include "shell/message_texts.h"
#include "shell/mouse.h"

namespace {

// Turns a menu command number into a Windows open or save dialog and hands back the chosen path.
// open_file_dialog looks the command up in a table of plans, fills the dialog structure from the
// matching row and runs it with the game's mouse cursor hidden.
struct DialogPlan {
    int command;
    bool save;
    const char *folder;
    const char *initial;
    const char *filter;      // pairs of texts, double end mark
    const char *extension;
    int title_entry;
    const char *title;
};

// The literal's own terminator supplies the second zero that ends the list.
const char kSaveFilter[] = "Save Games(*.sav)\0*.sav\0All Files (*.*)\0*.*\0";
const char kScenarioFilter[] = "New Scenario File(*.nsc)\0*.nsc\0All Files (*.*)\0*.*\0";

}  // namespace

int open_file_dialog(char *out_path, int command)
{
    const DialogPlan plans[] = {
        {40005, true, SaveGamePath, "*.sav", kSaveFilter, "sav", 66, "Save Game"},
        {40006, false, SaveGamePath, "*.sav", kSaveFilter, "sav", 67, "Load Saved Game"},
        {40114, false, ScenarioPath, "*.nsc", kScenarioFilter, "nsc", 67, "Load Saved Game"},
        {40117, true, ScenarioPath, "*.nsc", kScenarioFilter, "nsc", 67, "Load Saved Game"},
        {40126, false, ScenarioPath, "*.cmp", kScenarioFilter, "cmp", 67, "Load Saved Game"},
    };
    const DialogPlan *plan = nullptr;
    for (const DialogPlan &p : plans)
        if (p.command == command)
            plan = &p;
    // An unlisted command is reported and then answered like a cancelled dialog, with out_path
    // left untouched.
    if (!plan) {
        assert_failed(0, "\"Unknown File Type to open dialog box with\" == NULL", __FILE_NAME__, __LINE__);
        return 0;
    }
    char name[FILE_DIALOG_PATH_SIZE];
    // The pattern preloads the name box, and the same buffer receives the chosen path.
    strncpy(name, plan->initial, sizeof name - 1);
    name[sizeof name - 1] = 0;
    const char *title = MessageText[plan->title_entry] ? MessageText[plan->title_entry] : plan->title;
    OPENFILENAMEA ofn;
    memset(&ofn, 0, sizeof ofn);
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = GetFocus();
    ofn.lpstrFilter = plan->filter;
    ofn.lpstrFile = name;
    ofn.nMaxFile = sizeof name;
    ofn.lpstrInitialDir = plan->folder;
    ofn.lpstrTitle = title;
    ofn.lpstrDefExt = plan->extension;
    ofn.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    // The save of a new scenario (40117) asks for an existing file, as the
    // other open dialogs do.
    if (!plan->save || command == 40117)
        ofn.Flags |= OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
    hide_mouse_cursor();
    BOOL chosen = plan->save ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn);
    show_mouse_cursor();
    if (!chosen)
        return 0;
    // strncpy fills the rest with zeros, so out_path needs room for all 256 bytes even when the
    // path is short.
    strncpy(out_path, name, FILE_DIALOG_PATH_SIZE - 1);
    out_path[FILE_DIALOG_PATH_SIZE - 1] = 0;
    return 1;
}
