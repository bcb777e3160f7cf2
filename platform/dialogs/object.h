// CObject, the root of the library's owned objects, and CObArray, a
// growable array of object pointers (the array does not own them).
#pragma once
#include <vector>

class CObject {
public:
    virtual ~CObject() = default;
};

class CObArray : public CObject {
public:
    int GetSize() const { return static_cast<int>(m_items.size()); }
    int GetCount() const { return GetSize(); }
    int GetUpperBound() const { return GetSize() - 1; }
    // Sets the length (new slots are empty) and the step by which the
    // storage grows.
    void SetSize(int size, int growBy = -1);
    int GetGrowBy() const { return m_growBy; }
    int Add(CObject* p);
    CObject* GetAt(int i) const { return m_items.at(i); }
    void SetAt(int i, CObject* p) { m_items.at(i) = p; }
    CObject*& operator[](int i) { return m_items.at(i); }
    CObject* operator[](int i) const { return m_items.at(i); }
    void RemoveAt(int i, int count = 1);
    void RemoveAll() { m_items.clear(); }

private:
    std::vector<CObject*> m_items;
    int m_growBy = 0;
};
