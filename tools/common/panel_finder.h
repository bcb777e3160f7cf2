// The panel's product finder: registry entries first, then the product
// folders under the roots of [KorvelDirs]; a title is listed once.
#pragma once
#include "platform/dialogs/dlg_string.h"
#include <vector>

// Modes of the product list (the button that asked for it).
constexpr int PRODUCT_MODE_REMOVE = 1001;
constexpr int PRODUCT_MODE_WEB = 1002;
constexpr int PRODUCT_MODE_README = 1003;

struct PanelProductEntry {
    CString title;
    CString folder;  // without a trailing backslash
    bool hasFolder = false;
};

class CPanelProductFinder {
public:
    explicit CPanelProductFinder(int mode = 0) : m_finderMode(mode) {}
    virtual ~CPanelProductFinder() = default;

    // Both passes; returns the registry count plus the folder results
    // (0: nothing found).
    int FindProducts();
    // Lists the registry's products; returns how many were listed.
    int RegistryPass();
    int ScanProductFolders();
    int ScanProductSubfolders(const char* root);
    bool AddFolderProduct(const char* languageInf, const char* korvelInf);
    // The LANGUAGE.INF beside a KORVEL.INF; true when that file exists.
    bool GetLanguageInfPath(const char* korvelInf, CString& out);

    const std::vector<PanelProductEntry>& Entries() const { return m_entries; }
    int GetFinderMode() const { return m_finderMode; }
    void SetFinderMode(int mode) { m_finderMode = mode; }

protected:
    // "Create key failed!": a message box by default.
    virtual void ShowFinderMessage(const char* text);
    bool TitleListed(const char* title) const;

    int m_finderMode;
    std::vector<PanelProductEntry> m_entries;
};
