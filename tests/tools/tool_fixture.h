// Helpers of the tool tests: files and folders inside the test's own
// working folder, the maker's registry key and KORVEL.INI of the build's
// Wine prefix (each test puts back what it changed).
#pragma once
#include <windows.h>
#include <string>
#include <vector>

namespace toolfix {

// The working folder as Windows sees it, without a trailing backslash.
std::string Cwd();
// Cwd() + "\\" + relative.
std::string Here(const std::string& relative);
void WriteText(const std::string& path, const std::string& text);
std::string ReadText(const std::string& path);
bool Exists(const std::string& path);
void MakeDirs(const std::string& path);
// Deletes a tree of the test's own (read-only files too), leaving links
// alone; refuses anything outside the working folder.
void DeleteTree(const std::string& path);

// HKEY_LOCAL_MACHINE keys.
void DeleteKeyTree(const char* path);
bool KeyExists(const char* path);
void SetString(const char* keyPath, const char* name, const std::string& value);
void SetDword(const char* keyPath, const char* name, DWORD value);
bool GetDword(const char* keyPath, const char* name, DWORD* value);
void AddProductKey(const std::string& shortName, const std::string& fullName,
                   const std::string& directory);

// KORVEL.INI of the Windows folder, kept aside while a test runs.
std::string WindowsFile(const char* name);
class KorvelIniGuard {
public:
    KorvelIniGuard();
    ~KorvelIniGuard();
    void Write(const std::string& text);

private:
    std::string m_path, m_saved;
    bool m_had = false;
};

// Empties the maker's key for the test and removes it afterwards.
class KorvelKeyGuard {
public:
    KorvelKeyGuard();
    ~KorvelKeyGuard();
};

}  // namespace toolfix
