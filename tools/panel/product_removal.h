// Removal of an installed product by the panel: shortcuts named by the
// install script, then the product folder tree, with shared libraries and
// read-only files taken care of.
#pragma once
#include <windows.h>

enum RemovalOutcome {
    REMOVAL_COMPLETE,    // the folder is gone
    REMOVAL_AT_RESTART,  // what is left goes when Windows restarts
    REMOVAL_PARTIAL,     // some files stay
    REMOVAL_REFUSED,     // nothing was touched
    REMOVAL_NOTHING,     // nothing could be deleted
};

// What the removal did to the files it met.
struct RemovalTally {
    int deleted;
    int scheduled;
    int kept;
};
extern RemovalTally gRemovalTally;

// Test seam: -1 asks the system; 0 or 1 stand for its answer.
extern int gWindowsNtOverride;

bool IsWindowsNT();
// A folder the panel may delete: an existing folder with a readable
// KORVEL.INF that is neither a drive root nor the Windows or system
// folder nor one that holds them.
bool IsRemovableProductFolder(const char* folder);
// A group or shortcut title that stays one path component.
bool IsSafePathTitle(const char* title);

int RemoveShortcut(const char* title, const char* group);
bool RemoveDirectoryTree(const char* folder);
int RemoveInstalledFile(const char* path);
// Deletion at the next start of Windows; every call adds its own entry.
bool ScheduleDeleteAtRestart(const char* path);
// The WININIT.INI of systems without delayed moves (in the Windows folder).
bool AddWininitDeletion(const char* wininitPath, const char* path);
