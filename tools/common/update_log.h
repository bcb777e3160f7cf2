// The update program's log "\DARVPatch.log": on only when that file exists
// in the root of the current drive at start-up; then it is emptied and
// every step writes one of the formats below.
#pragma once

// Opens the log when the file exists (truncating it) and writes its first
// line; otherwise logging stays off. Returns whether logging is on.
bool OpenUpdateLog();
// Formatted writing when logging is on; nothing is added to the format.
void UpdateLog(const char* format, ...);
void CloseUpdateLog();
bool UpdateLogIsOn();

constexpr const char* UPDATE_LOG_FILE = "\\DARVPatch.log";
constexpr const char* LOG_HEADER = "DARV Patch log:\n";

// The log's formats, in the order a run meets them.
constexpr const char* LOG_COMMAND_LINE = "Command line: %s\n";
constexpr const char* LOG_INSTALLED_PATH = "Installed Path: %s\n";
constexpr const char* LOG_APPLICATION_TITLE = "Application Title: %s\n";
constexpr const char* LOG_CLASS_NAME = "Class Name: %s\n";
constexpr const char* LOG_RESTART = "Restart: %s\n";
constexpr const char* LOG_TERMINATED = "The aplication terminated normally\n";
constexpr const char* LOG_LOOKING_IN = "Looking in %s\n";
constexpr const char* LOG_SUBDIRECTORY = "Subdirectory %s\n";
constexpr const char* LOG_REGISTRY_SEARCH = "Registry search: %s\n";
constexpr const char* LOG_ADDING = "Adding %s \n";
constexpr const char* LOG_CONNECTING = "Connecting to %s\n";
constexpr const char* LOG_VERIFYING = "Verifying connection\n";
constexpr const char* LOG_LOGGING_IN = "LOGING into external servers\n";
constexpr const char* LOG_CHECKING_FOR = "Checking for %s\n";
constexpr const char* LOG_NO_UPDATES = "No updates available\n";
constexpr const char* LOG_FILE_SIZE = "File size: %d \n";
constexpr const char* LOG_UPDATE_FOUND = "Update found %s\n";
constexpr const char* LOG_LOOKING_FOR = "Looking for %s\n";
constexpr const char* LOG_LOCAL_PATCH_NAME = "Local patch name %s\n";
constexpr const char* LOG_SERVER_REFUSED = "DARVPatch: %s\n";
constexpr const char* LOG_CANT_READ = "Can't read the file - Closing connection\n";
constexpr const char* LOG_CANT_WRITE = "Can't write the file - Closing connection\n";
constexpr const char* LOG_PATCH_SKIPPED = "Patch Skipped\n";
constexpr const char* LOG_PATCH_EXPLOSION = ":: PATCH EXPLOSION %s\n";
constexpr const char* LOG_EXPLODE_COMMAND = "Explode command: %s\n";
constexpr const char* LOG_EXPLODE_FAILED = "Failed to explode %s\n";
constexpr const char* LOG_EXPLODE_TIMEOUT = "Time out occured on explosion of %s\n";
constexpr const char* LOG_EXPLODE_ABANDONED = "ABANDONED occured on explosion of %s\n";
constexpr const char* LOG_EXPLOSION_WORKED = "Explosion Worked\n";
constexpr const char* LOG_COPY_FROM = "Copy from %s\n";
constexpr const char* LOG_OLD_FILE = "Old file %s version %s \n";
constexpr const char* LOG_NEW_FILE = "New file %s version %s \n";
constexpr const char* LOG_NOT_NEWER =
    "Copy to: >>File is an older or the same version then the one on the system<<\n";
constexpr const char* LOG_IN_USE =
    "Copy to: >>File is in use. File replace will occur when rebooted<<\n";
constexpr const char* LOG_UPDATE_FILE_LOCATION = "Update file location %s\n";
constexpr const char* LOG_COPY_TO = "Copy to %s\n";
constexpr const char* LOG_DELETE_FILE = "Delete File %s\n";
constexpr const char* LOG_NEW_PATCH_VER = "New patch ver %s\n";
constexpr const char* LOG_PRINTER_PATH = "Printer path %s\n";
constexpr const char* LOG_PRINTING = "Printing will now begin";
