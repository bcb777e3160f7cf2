// The update program's product finder: folders first, then the registry;
// every hit becomes a record of gProductList. The search page and the
// application object take it as a base and override the output hooks.
#pragma once
#include <windows.h>

class CDARVProductFinder {
public:
    virtual ~CDARVProductFinder() = default;

    // Folder pass, then registry pass; sets gProductFound on a find.
    void SearchProducts();
    void ScanProductSubfolders(const char* root);
    bool AddFolderProduct(const char* korvelInf, const char* languageInf);
    bool AddRegistryProduct(const char* subKeyName, HKEY enumeratedKey);

    // The same additions without page output; true when a record was added.
    bool FindProductByFolder(const char* korvelInf, const char* languageInf);
    bool FindProductByRegistryKey(const char* keyPath);

protected:
    // Page output of a search: the "Last product found: " line before the
    // record is added, the count line (and the page's pause) after it.
    virtual void OnProductFound(const char* title) { (void)title; }
    virtual void OnProductCounted(int count) { (void)count; }
    // "Create key failed!": a message box by default.
    virtual void ShowFinderMessage(const char* text);

private:
    bool AddFolder(const char* korvelInf, const char* languageInf, bool pageOutput);
    bool AddFromDirectory(const char* title, const char* directory, bool pageOutput);
    // Adds the record; false (after its message) for a refused short name.
    bool Report(const char* title, const char* dirName, const char* folder, const char* korvelInf,
                bool pageOutput);
};
