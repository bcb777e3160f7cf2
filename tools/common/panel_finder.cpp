/*
 * Builds the list of installed products from two sources: the sub-keys of the setup registry key,
 * then the folders below the roots named in KORVEL.INI. FindProducts runs the registry pass first
 * because the folder pass compares each title with the entries already in m_entries and drops one
 * it finds there. Both passes append to m_entries and nothing here empties it, so a second search
 * on the same object adds to the first. The mode matters only to the folder pass, which is
 * stricter when products are listed for removal.
 */
#include "tools/common/panel_finder.h"
#include "platform/dialogs/message_box.h"
#include "tools/common/korvel_files.h"

namespace {
constexpr UINT IDS_UNIDENTIFIED_PRODUCT = 108;
constexpr DWORD PANEL_NAME_SIZE = 60;
// A product folder is a path: 60 bytes would leave a longer one's product
// without a folder, and so without readme, web page or removal.
constexpr DWORD PANEL_FOLDER_SIZE = MAX_PATH;

// A registry string into a buffer of size bytes; false when it does not fit.
bool read_reg_string(HKEY key, const char* name, char* buf, DWORD size)
{
    DWORD type = 0, len = size;
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buf), &len) != ERROR_SUCCESS)
        return false;
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        return false;
    // A registry string may come without its null. One that fills the buffer has its last byte
    // overwritten by the terminator: with size 60 and len 60 it goes to buf[59].
    buf[len < size ? len : size - 1] = '\0';
    return true;
}

// ReadProfileKeyNames calls this once for each root; the pair carries the finder and the running
// sum.
void scan_root(const char* name, void* ctx)
{
    auto* f = static_cast<std::pair<CPanelProductFinder*, int>*>(ctx);
    f->second += f->first->ScanProductSubfolders(name);
}
}

void CPanelProductFinder::ShowFinderMessage(const char* text)
{
    DlgMessageBox(text);
}

bool CPanelProductFinder::TitleListed(const char* title) const
{
    for (const PanelProductEntry& e : m_entries)
        if (e.title.CompareNoCase(title) == 0)
            return true;
    return false;
}

int CPanelProductFinder::FindProducts()
{
    int n = RegistryPass();
    return n + ScanProductFolders();
}

int CPanelProductFinder::RegistryPass()
{
    HKEY key;
    DWORD disposition = 0;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, KORVEL_SETUP_KEY, 0, const_cast<char*>(""),
                        REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                        &disposition) != ERROR_SUCCESS) {
        ShowFinderMessage("Create key failed!");
        return 0;
    }
    int count = 0;
    DWORD subKeys = 0;
    // A key that was just created is empty, so only one that was already there is enumerated.
    if (disposition == REG_OPENED_EXISTING_KEY &&
        RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS &&
        subKeys > 0) {
        for (DWORD i = 0;; ++i) {
            char name[PANEL_NAME_SIZE];
            DWORD size = PANEL_NAME_SIZE;
            LONG rc = RegEnumKeyExA(key, i, name, &size, nullptr, nullptr, nullptr, nullptr);
            if (rc == ERROR_NO_MORE_ITEMS)
                break;
            if (rc != ERROR_SUCCESS)
                continue;
            HKEY sub;
            if (RegOpenKeyExA(key, name, 0, KEY_READ, &sub) != ERROR_SUCCESS)
                continue;
            char title[PANEL_NAME_SIZE], folder[PANEL_FOLDER_SIZE];
            // The title decides: without one that fits its 60 bytes the sub-key is skipped, while
            // a product without a folder is still listed, with hasFolder false.
            if (read_reg_string(sub, KORVEL_VALUE_FULL_NAME, title, sizeof title)) {
                PanelProductEntry e;
                e.title = title;
                if (read_reg_string(sub, KORVEL_VALUE_DIRECTORY, folder, sizeof folder)) {
                    e.folder = folder;
                    e.hasFolder = true;
                }
                m_entries.push_back(e);
                ++count;
            }
            RegCloseKey(sub);
        }
    }
    RegCloseKey(key);
    return count;
}

int CPanelProductFinder::ScanProductFolders()
{
    std::pair<CPanelProductFinder*, int> ctx(this, 0);
    ReadProfileKeyNames("KorvelDirs", 2600, KORVEL_INI, &scan_root, &ctx);
    return ctx.second;
}

int CPanelProductFinder::ScanProductSubfolders(const char* root)
{
    CString pattern;
    pattern.Format("%s\\*.*", root);
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA(pattern, &fd);
    if (h == INVALID_HANDLE_VALUE)
        return 0;
    int result = 0;
    do {
        if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            continue;
        if (strcmp(fd.cFileName, ".") == 0 || strcmp(fd.cFileName, "..") == 0)
            continue;
        CString inf, lang;
        inf.Format("%s\\%s\\%s", root, fd.cFileName, KORVEL_INF);
        // Both information files must exist before a folder is read as a product. Several hits
        // still give 1, so the sum over the roots counts roots with a new product, not products.
        if (FileExists(inf) && GetLanguageInfPath(inf, lang) && AddFolderProduct(lang, inf))
            result = 1;
    } while (FindNextFileA(h, &fd));
    FindClose(h);
    return result;
}

bool CPanelProductFinder::GetLanguageInfPath(const char* korvelInf, CString& out)
{
    CString path(korvelInf);
    int slash = path.ReverseFind('\\');
    CString candidate = path.Left(slash + 1) + LANGUAGE_INF;
    if (!FileExists(candidate))
        return false;
    out = candidate;
    return true;
}

bool CPanelProductFinder::AddFolderProduct(const char* languageInf, const char* korvelInf)
{
    CString defTitle;
    if (!defTitle.LoadString(IDS_UNIDENTIFIED_PRODUCT))
        defTitle = "Unidentified Korvel Product";
    CString title = ReadProfileString("Ident", "Title", defTitle, 256, languageInf);
    CString dirName = ReadProfileString("Ident", "DirName", "", 256, languageInf);
    CString upperPath(languageInf);
    upperPath.MakeUpper();
    dirName.MakeUpper();
    // When removing, the folder's path must contain its DirName: "ABC" passes for
    // "C:\K\ABC\LANGUAGE.INF" but not for a copy under "C:\K\OLD". Both are in capitals because
    // Find minds case, and an empty DirName skips the test.
    if (m_finderMode == PRODUCT_MODE_REMOVE && !dirName.IsEmpty() && upperPath.Find(dirName) < 0)
        return false;
    if (TitleListed(title))
        return false;
    CString inf(korvelInf);
    PanelProductEntry e;
    e.title = title;
    // Cut before the last backslash: "C:\K\ABC\KORVEL.INF" gives "C:\K\ABC".
    e.folder = inf.Left(inf.ReverseFind('\\'));
    e.hasFolder = true;
    m_entries.push_back(e);
    return true;
}
