/*
 * Finds installed products and turns each accepted one into a record of the global gProductList.
 * SearchProducts scans the folders under the KorvelDirs roots, then walks the registry; lookups of
 * a single folder or key use the same helpers with page output off. Both routes need a KORVEL.INF
 * on disk and meet in Report, which checks the short name before it touches gProductFound or the
 * list. The output hooks run around the addition, so the count they get includes the new record.
 */
#include "tools/common/update_finder.h"
#include "platform/dialogs/message_box.h"
#include "tools/common/darv_product.h"
#include "tools/common/korvel_files.h"
#include "tools/common/update_log.h"

namespace {
constexpr DWORD UPDATE_NAME_SIZE = 60;
constexpr DWORD UPDATE_VALUE_SIZE = 260;

void read_value(HKEY key, const char* name, char* buf, DWORD size)
{
    DWORD type = 0, len = size;
    // A missing, oversized or non-string value leaves buf empty instead of failing, so the caller
    // can go on with its other value.
    buf[0] = '\0';
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buf), &len) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ)) {
        buf[0] = '\0';
        return;
    }
    buf[len < size ? len : size - 1] = '\0';
}

void look_in_root(const char* name, void* ctx)
{
    UpdateLog(LOG_LOOKING_IN, name);
    static_cast<CDARVProductFinder*>(ctx)->ScanProductSubfolders(name);
}
}

void CDARVProductFinder::ShowFinderMessage(const char* text)
{
    DlgMessageBox(text);
}

void CDARVProductFinder::SearchProducts()
{
    SetCursor(LoadCursor(nullptr, IDC_APPSTARTING));
    // The folder pass comes before the key is opened, so its finds stand even if the registry pass
    // cannot start.
    ReadProfileKeyNames("KorvelDirs", 2600, KORVEL_INI, &look_in_root, this);

    HKEY key;
    DWORD disposition = 0;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, KORVEL_SETUP_KEY, 0, const_cast<char*>(""),
                        REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                        &disposition) != ERROR_SUCCESS) {
        ShowFinderMessage("Create key failed!");
        return;
    }
    DWORD subKeys = 0;
    if (disposition == REG_OPENED_EXISTING_KEY &&
        RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS &&
        subKeys > 0) {
        for (DWORD i = 0;; ++i) {
            char name[UPDATE_NAME_SIZE];
            DWORD size = UPDATE_NAME_SIZE;
            // Unlike the panel's registry pass, an error of whatever kind ends the walk here, not
            // just the end of the list.
            if (RegEnumKeyExA(key, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
                break;
            UpdateLog(LOG_REGISTRY_SEARCH, name);
            AddRegistryProduct(name, key);
        }
    }
    RegCloseKey(key);
}

void CDARVProductFinder::ScanProductSubfolders(const char* root)
{
    CString pattern;
    pattern.Format("%s\\*.*", root);
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA(pattern, &fd);
    if (h == INVALID_HANDLE_VALUE)
        return;
    do {
        // Exactly the directory attribute: "." and ".." included.
        if (fd.dwFileAttributes != FILE_ATTRIBUTE_DIRECTORY)
            continue;
        UpdateLog(LOG_SUBDIRECTORY, fd.cFileName);
        CString inf, lang;
        // For "." this tests the root itself, as in "C:\K\.\KORVEL.INF", so a root that is itself
        // a product folder can be found too.
        inf.Format("%s\\%s\\%s", root, fd.cFileName, KORVEL_INF);
        lang.Format("%s\\%s\\%s", root, fd.cFileName, LANGUAGE_INF);
        // The KORVEL.INF path comes first here; CPanelProductFinder::AddFolderProduct takes the
        // two the other way round.
        AddFolderProduct(inf, lang);
    } while (FindNextFileA(h, &fd));
    FindClose(h);
}

bool CDARVProductFinder::AddFolderProduct(const char* korvelInf, const char* languageInf)
{
    return AddFolder(korvelInf, languageInf, true);
}

bool CDARVProductFinder::FindProductByFolder(const char* korvelInf, const char* languageInf)
{
    return AddFolder(korvelInf, languageInf, false);
}

bool CDARVProductFinder::AddFolder(const char* korvelInf, const char* languageInf, bool pageOutput)
{
    if (!FileExists(korvelInf) || !FileExists(languageInf))
        return false;
    CString title = ReadProfileString("Ident", "Title", "Unknown Product", 260, languageInf);
    // Size 12 leaves 11 characters and the terminator, the same limit AddFromDirectory sets with
    // Left(11).
    CString dirName = ReadProfileString("Ident", "DirName", "Unknown", 12, languageInf);
    CString inf(korvelInf);
    // Keeps the trailing backslash, which AddFromDirectory adds by hand: Report is given folders
    // in this form, unlike the panel's entries.
    CString folder = inf.Left(inf.ReverseFind('\\') + 1);
    return Report(title, dirName, folder, korvelInf, pageOutput);
}

bool CDARVProductFinder::AddRegistryProduct(const char* subKeyName, HKEY enumeratedKey)
{
    HKEY sub;
    if (RegOpenKeyExA(enumeratedKey, subKeyName, 0, KEY_READ, &sub) != ERROR_SUCCESS)
        return false;
    char title[UPDATE_VALUE_SIZE], directory[UPDATE_VALUE_SIZE];
    read_value(sub, KORVEL_VALUE_FULL_NAME, title, sizeof title);
    read_value(sub, KORVEL_VALUE_DIRECTORY, directory, sizeof directory);
    RegCloseKey(sub);
    return AddFromDirectory(title, directory, true);
}

// keyPath is the full path below HKEY_LOCAL_MACHINE, not a bare sub-key name as in
// AddRegistryProduct.
bool CDARVProductFinder::FindProductByRegistryKey(const char* keyPath)
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    char title[UPDATE_VALUE_SIZE], directory[UPDATE_VALUE_SIZE];
    read_value(key, KORVEL_VALUE_FULL_NAME, title, sizeof title);
    read_value(key, KORVEL_VALUE_DIRECTORY, directory, sizeof directory);
    RegCloseKey(key);
    return AddFromDirectory(title, directory, false);
}

bool CDARVProductFinder::AddFromDirectory(const char* title, const char* directory, bool pageOutput)
{
    CString dir(directory);
    CString inf = dir + "\\" + KORVEL_INF;
    if (!FileExists(inf))
        return false;
    // No short name is read from the registry, so the last folder of the path serves:
    // "C:\K\LONGFOLDERNAME" becomes "LONGFOLDERN", 11 characters.
    CString dirName = dir.Mid(dir.ReverseFind('\\') + 1).Left(11);
    return Report(title, dirName, dir + "\\", inf, pageOutput);
}

bool CDARVProductFinder::Report(const char* title, const char* dirName, const char* folder,
                                const char* korvelInf, bool pageOutput)
{
    // The short name goes into the path asked of the update server.
    if (!IsSafeDirName(dirName)) {
        CString text;
        text.Format("The product \"%s\" gives \"%s\" as its update folder, which is not a plain "
                    "name.\nIt is not offered for update.",
                    title, dirName);
        // c_str() is needed because a variable argument list does not turn a CString into the
        // pointer %s expects.
        UpdateLog(LOG_SERVER_REFUSED, text.c_str());
        ShowFinderMessage(text);
        return false;
    }
    // Only a product that is offered counts as found.
    gProductFound = 1;
    // The sizes count the terminator: 8 characters remain for the date and 11 for each version. A
    // missing entry yields its default, so the record is still added.
    CString patchDate = ReadProfileString("Ident", "PatchDate", "Unknown", 9, korvelInf);
    CString patchVersion = ReadProfileString("Ident", "PatchVersion", "0.0.0.0", 12, korvelInf);
    CString version = ReadProfileString("Ident", "Version", "0.0.0.0", 12, korvelInf);
    if (pageOutput)
        OnProductFound(title);
    UpdateLog(LOG_ADDING, title);
    gProductList.AddProduct(title, dirName, folder, patchDate, patchVersion, version);
    if (pageOutput)
        OnProductCounted(gProductList.GetCount());
    return true;
}
