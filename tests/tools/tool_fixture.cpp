#include "tool_fixture.h"
#include <cstdio>
#include <stdexcept>

namespace toolfix {

std::string Cwd()
{
    char buf[MAX_PATH] = "";
    GetCurrentDirectoryA(MAX_PATH, buf);
    std::string s(buf);
    while (s.size() > 3 && s.back() == '\\')
        s.pop_back();
    return s;
}

std::string Here(const std::string& relative)
{
    return Cwd() + "\\" + relative;
}

void WriteText(const std::string& path, const std::string& text)
{
    FILE* f = fopen(path.c_str(), "wb");
    if (!f)
        throw std::runtime_error("cannot write " + path);
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
}

std::string ReadText(const std::string& path)
{
    std::string s;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f)
        return s;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
        s.append(buf, n);
    fclose(f);
    return s;
}

bool Exists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void MakeDirs(const std::string& path)
{
    for (size_t i = 3; i <= path.size(); ++i)
        if (i == path.size() || path[i] == '\\')
            CreateDirectoryA(path.substr(0, i).c_str(), nullptr);
}

void DeleteTree(const std::string& path)
{
    std::string cwd = Cwd();
    if (path.size() <= cwd.size() + 1 || _strnicmp(path.c_str(), cwd.c_str(), cwd.size()) != 0 ||
        path[cwd.size()] != '\\')
        throw std::runtime_error("refusing to delete " + path);
    DWORD a = GetFileAttributesA(path.c_str());
    // Links are left alone: they may lead out of the test's folder.
    if (a == INVALID_FILE_ATTRIBUTES || (a & FILE_ATTRIBUTE_REPARSE_POINT))
        return;
    if (!(a & FILE_ATTRIBUTE_DIRECTORY)) {
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(path.c_str());
        return;
    }
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((path + "\\*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::string n = fd.cFileName;
            if (n != "." && n != "..")
                DeleteTree(path + "\\" + n);
        } while (FindNextFileA(h, &fd));
        FindClose(h);
    }
    RemoveDirectoryA(path.c_str());
}

void DeleteKeyTree(const char* path)
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return;
    char name[256];
    for (;;) {
        DWORD size = sizeof name;
        if (RegEnumKeyExA(key, 0, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        DeleteKeyTree((std::string(path) + "\\" + name).c_str());
    }
    RegCloseKey(key);
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, path);
}

bool KeyExists(const char* path)
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

static HKEY create_key(const char* path)
{
    HKEY key;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        throw std::runtime_error(std::string("cannot create key ") + path);
    return key;
}

void SetString(const char* keyPath, const char* name, const std::string& value)
{
    HKEY key = create_key(keyPath);
    RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
    RegCloseKey(key);
}

void SetDword(const char* keyPath, const char* name, DWORD value)
{
    HKEY key = create_key(keyPath);
    RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
}

bool GetDword(const char* keyPath, const char* name, DWORD* value)
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    DWORD type = 0, size = sizeof *value;
    LONG rc = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(key);
    return rc == ERROR_SUCCESS && type == REG_DWORD;
}

void AddProductKey(const std::string& shortName, const std::string& fullName, const std::string& directory)
{
    std::string path = std::string("SOFTWARE\\Korvel OnLine\\Setup\\") + shortName;
    if (!fullName.empty())
        SetString(path.c_str(), "Full Name", fullName);
    if (!directory.empty())
        SetString(path.c_str(), "Directory", directory);
    if (fullName.empty() && directory.empty())
        RegCloseKey(create_key(path.c_str()));
}

std::string WindowsFile(const char* name)
{
    char buf[MAX_PATH] = "";
    GetWindowsDirectoryA(buf, MAX_PATH);
    return std::string(buf) + "\\" + name;
}

KorvelIniGuard::KorvelIniGuard() : m_path(WindowsFile("KORVEL.INI"))
{
    m_had = Exists(m_path);
    if (m_had)
        m_saved = ReadText(m_path);
    DeleteFileA(m_path.c_str());
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, "KORVEL.INI");  // drop cached copies
}

KorvelIniGuard::~KorvelIniGuard()
{
    DeleteFileA(m_path.c_str());
    if (m_had)
        WriteText(m_path, m_saved);
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, "KORVEL.INI");
}

void KorvelIniGuard::Write(const std::string& text)
{
    WriteText(m_path, text);
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, "KORVEL.INI");
}

KorvelKeyGuard::KorvelKeyGuard()
{
    DeleteKeyTree("SOFTWARE\\Korvel OnLine");
}

KorvelKeyGuard::~KorvelKeyGuard()
{
    DeleteKeyTree("SOFTWARE\\Korvel OnLine");
}

}  // namespace toolfix
