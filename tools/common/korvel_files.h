// Names of the maker's registry key and product information files, and the
// profile reader both tools use on them.
#pragma once
#include <windows.h>
#include "platform/dialogs/dlg_string.h"

#ifndef KORVEL_HOME_PAGE
#define KORVEL_HOME_PAGE "http://www.korvel-online.example/"
#endif

// Under HKEY_LOCAL_MACHINE; one sub-key per installed product.
constexpr const char* KORVEL_SETUP_KEY = "SOFTWARE\\Korvel OnLine\\Setup";
constexpr const char* KORVEL_VALUE_FULL_NAME = "Full Name";
constexpr const char* KORVEL_VALUE_DIRECTORY = "Directory";

// The maker's information file, by its bare name: the Windows folder.
constexpr const char* KORVEL_INI = "KORVEL.INI";
constexpr const char* KORVEL_INF = "KORVEL.INF";
constexpr const char* LANGUAGE_INF = "LANGUAGE.INF";
constexpr const char* DEFAULT_UNINSTALLER = "C:\\WINDOWS\\ISUNINST.EXE";

// A profile string cut to bufferSize characters including the terminator.
CString ReadProfileString(const char* section, const char* key, const char* def,
                          int bufferSize, const char* file);
// The key names of a section, at most bufferSize characters in all.
void ReadProfileKeyNames(const char* section, int bufferSize, const char* file,
                         void (*each)(const char* name, void* ctx), void* ctx);
bool FileExists(const char* path);
