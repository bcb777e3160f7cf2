// The update program's product records and its one product list.
#pragma once
#include "platform/dialogs/dlg_string.h"
#include "platform/dialogs/object.h"
#include <cstdint>

class CDARVProduct : public CObject {
public:
    CString folder;        // with a trailing backslash
    CString title;
    CString dirName;       // upper case; later the server path of the update
    CString downloadPath;  // local path of the downloaded archive
    CString patchDate;
    CString patchVersion;
    CString version;
    int32_t selected = 1;
    int32_t updateSize = 0;
};

// Owns its records, in the order found; nothing is removed before the end.
class CDARVProductList : public CObject {
public:
    CDARVProductList();
    ~CDARVProductList() override;
    CDARVProductList(const CDARVProductList&) = delete;
    CDARVProductList& operator=(const CDARVProductList&) = delete;

    CDARVProduct* AddProduct(const char* title, const char* shortName, const char* folder,
                             const char* patchDate, const char* patchVersion,
                             const char* version);
    int GetCount() const { return m_count; }
    CDARVProduct* GetAt(int i) const { return static_cast<CDARVProduct*>(m_products.GetAt(i)); }
    // Deletes every record (the destructor's work; tests start afresh).
    void DeleteAll();

private:
    CObArray m_products;
    int m_count = 0;
};

extern CDARVProductList gProductList;
// A product's short name names its folder on the update server: one plain
// name, no "..", separator, wildcard, control character or device name.
bool IsSafeDirName(const char* name);
// Set by the update program's finder when it found a product.
extern int32_t gProductFound;
