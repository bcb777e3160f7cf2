// Program-wide flags and settings of the update program.
#pragma once
#include "platform/dialogs/dlg_string.h"
#include <cstdint>

extern int32_t gRebootNeeded;     // a file is replaced at the next start of Windows
extern int32_t gSelfUpdateDone;   // a new version of this program was installed
extern int32_t gAutomaticMode;    // the wizard opens on the download page
// The self-update helper that came out of a verified archive, or empty.
extern CString gSelfUpdateHelper;

// Where the update server is and how to log in. Read from "OSTRIK.INI"
// beside the program ([Server] Host, Port, User, Password; [Security]
// PublicKey, a key file beside the program holding the maker's public key).
struct UpdateSettings {
    CString host;
    int port = 21;
    CString user;
    CString password;
    CString publicKeyFile;  // full path
};
extern UpdateSettings gUpdateSettings;

// Reads the settings file; missing keys keep their defaults.
void LoadUpdateSettings(const char* iniPath);
// The program's own folder, with a trailing backslash.
CString ProgramFolder();
// The program's private work folder (self-update), with a trailing backslash.
CString PrivateWorkFolder();
// The system's temporary folder, with a trailing backslash.
CString TempFolder();
