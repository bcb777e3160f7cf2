/*
 * Keeps the product records in one global list and checks names meant as server folders. The list
 * owns what AddProduct creates, so its pointers last only until DeleteAll. AddProduct stores names
 * without calling IsSafeDirName.
 */
#include "tools/common/darv_product.h"
#include "platform/files/device_names.h"
#include <cstring>

CDARVProductList gProductList;
int32_t gProductFound = 0;

CDARVProductList::CDARVProductList()
{
    m_products.SetSize(0, 10);
}

CDARVProductList::~CDARVProductList()
{
    DeleteAll();
}

void CDARVProductList::DeleteAll()
{
    for (int i = 0; i < m_products.GetSize(); ++i)
        delete m_products.GetAt(i);
    m_products.RemoveAll();
    m_count = 0;
}

CDARVProduct* CDARVProductList::AddProduct(const char* title, const char* shortName,
                                           const char* folder, const char* patchDate,
                                           const char* patchVersion, const char* version)
{
    auto* p = new CDARVProduct;
    p->title = title;
    p->dirName = shortName;
    p->dirName.MakeUpper();
    p->folder = folder;
    p->patchDate = patchDate;
    p->patchVersion = patchVersion;
    p->version = version;
    p->selected = 1;
    m_products.Add(p);
    ++m_count;
    return p;
}

bool IsSafeDirName(const char* name)
{
    // Two dots are refused anywhere, so "A..B" fails too.
    if (!name || !*name || strstr(name, "..") || is_device_name(name))
        return false;
    // The cast keeps bytes from 0x80 up, negative where char is signed, from counting as control
    // characters.
    for (const char* p = name; *p; ++p)
        if (static_cast<unsigned char>(*p) < ' ' || strchr("\\/:*?\"<>|", *p))
            return false;
    return true;
}
