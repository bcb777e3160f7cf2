/*
 * Holds the flags and server settings the update program shares, and works out its folders.
 * LoadUpdateSettings passes the current host, port, user and password on as fallbacks, so a
 * missing key keeps what was there before. The key file is different: without its entry it goes
 * back to a fixed name.
 */
#include "tools/update/update_state.h"
#include "platform/dialogs/app.h"
#include "platform/dialogs/message_box.h"
#include "tools/common/korvel_files.h"
#include <cstdlib>
#include <windows.h>
#include <wininet.h>

int32_t gRebootNeeded = 0;
int32_t gSelfUpdateDone = 0;
int32_t gAutomaticMode = 0;
CString gSelfUpdateHelper;
UpdateSettings gUpdateSettings = {"update.korvel-online.example", INTERNET_DEFAULT_FTP_PORT,
                                  "update", "", ""};

CString ProgramFolder()
{
    CString path = DlgModulePath();
    return path.Left(path.ReverseFind('\\') + 1);
}

CString PrivateWorkFolder()
{
    return ProgramFolder() + "OSTRIKSU\\";
}

CString TempFolder()
{
    char buf[MAX_PATH] = "";
    GetTempPathA(MAX_PATH, buf);
    CString t(buf);
    if (t.IsEmpty() || t[t.GetLength() - 1] != '\\')
        t += '\\';
    return t;
}

void LoadUpdateSettings(const char* iniPath)
{
    UpdateSettings& s = gUpdateSettings;
    s.host = ReadProfileString("Server", "Host", s.host, 260, iniPath);
    // A port outside 1 to 65535 is refused: the one before stays.
    CString port = ReadProfileString("Server", "Port", "", 32, iniPath);
    if (!port.IsEmpty()) {
        char* end = nullptr;
        long value = strtol(port, &end, 10);
        // Blanks after the number are accepted, so "2121 " passes, while "21x" stops at the x and
        // is refused, as is 70000 for its range.
        while (end && (*end == ' ' || *end == '\t'))
            end++;
        if (end == port.c_str() || *end || value < 1 || value > 65535) {
            CString text;
            text.Format("The Port \"%s\" in %s is not a port number (1 to 65535).\nPort %d is used.",
                        port.c_str(), iniPath, s.port);
            DlgMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        } else {
            s.port = static_cast<int>(value);
        }
    }
    s.user = ReadProfileString("Server", "User", s.user, 260, iniPath);
    s.password = ReadProfileString("Server", "Password", s.password, 260, iniPath);
    CString key = ReadProfileString("Security", "PublicKey", "OSTRIK.KEY", 260, iniPath);
    CString ini(iniPath);
    // A bare name is looked for beside the settings file: with "C:\A\OSTRIK.INI" it becomes
    // "C:\A\OSTRIK.KEY". A name with a backslash or a colon is kept as written.
    if (key.Find('\\') < 0 && key.Find(':') < 0)
        key = ini.Left(ini.ReverseFind('\\') + 1) + key;
    s.publicKeyFile = key;
}
