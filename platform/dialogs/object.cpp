/*
 * Resizes, appends to and cuts ranges from an array of pointers, without deleting the objects they
 * point to.
 */
#include "platform/dialogs/object.h"

void CObArray::SetSize(int size, int growBy)
{
    if (growBy >= 0)
        m_growBy = growBy;
    if (size < 0)
        size = 0;
    m_items.resize(size, nullptr);
}

int CObArray::Add(CObject* p)
{
    // With a step of 8, a full array of 16 asks for room for 24.
    if (m_growBy > 0 && m_items.size() == m_items.capacity())
        m_items.reserve(m_items.size() + m_growBy);
    m_items.push_back(p);
    return GetSize() - 1;
}

void CObArray::RemoveAt(int i, int count)
{
    if (i < 0 || count <= 0 || i + count > GetSize())
        return;
    m_items.erase(m_items.begin() + i, m_items.begin() + i + count);
}
