/*
 * Formats, loads, trims, searches and slices text held in one std::string. The case and trim
 * methods change the text in place and return the object for chaining, while the slicing methods
 * return new strings. Searches give a byte index, or -1 when nothing is found. GetBuffer and
 * ReleaseBuffer work as a pair: the length is right again only after the second call.
 */
#include "platform/dialogs/dlg_string.h"
#include "platform/dialogs/app.h"
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

void CString::Format(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    FormatV(fmt, args);
    va_end(args);
}

void CString::FormatV(const char* fmt, va_list args)
{
    // vsnprintf uses up the list it is given, so the measuring pass runs on a copy and args stays
    // fresh for the second pass.
    va_list copy;
    va_copy(copy, args);
    int n = vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n < 0) {
        m_s.clear();
        return;
    }
    // The extra byte holds the terminator. The separate buffer lets an argument point into this
    // string's own text.
    std::vector<char> buf(n + 1);
    vsnprintf(buf.data(), buf.size(), fmt, args);
    m_s.assign(buf.data(), n);
}

bool CString::LoadString(UINT id)
{
    char buf[1024];
    int n = ::LoadStringA(DlgResourceHandle(), id, buf, sizeof buf);
    // On failure the earlier text stays as it was.
    if (n <= 0)
        return false;
    m_s.assign(buf, n);
    return true;
}

CString& CString::MakeUpper()
{
    for (char& c : m_s)
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return *this;
}

CString& CString::MakeLower()
{
    for (char& c : m_s)
        c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return *this;
}

CString& CString::TrimRight()
{
    while (!m_s.empty() && isspace(static_cast<unsigned char>(m_s.back())))
        m_s.pop_back();
    return *this;
}

CString& CString::TrimLeft()
{
    size_t i = 0;
    while (i < m_s.size() && isspace(static_cast<unsigned char>(m_s[i])))
        ++i;
    m_s.erase(0, i);
    return *this;
}

int CString::Find(char c, int start) const
{
    if (start < 0 || start > GetLength())
        return -1;
    size_t p = m_s.find(c, start);
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::Find(const char* s, int start) const
{
    if (start < 0 || start > GetLength())
        return -1;
    size_t p = m_s.find(s, start);
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::ReverseFind(char c) const
{
    size_t p = m_s.rfind(c);
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

CString CString::Left(int n) const
{
    if (n < 0)
        n = 0;
    return CString(m_s.substr(0, n));
}

CString CString::Mid(int first) const
{
    if (first < 0)
        first = 0;
    if (first >= GetLength())
        return CString();
    return CString(m_s.substr(first));
}

CString CString::Mid(int first, int n) const
{
    if (first < 0)
        first = 0;
    if (first >= GetLength() || n <= 0)
        return CString();
    return CString(m_s.substr(first, n));
}

CString CString::Right(int n) const
{
    if (n <= 0)
        return CString();
    if (n >= GetLength())
        return *this;
    // Right(3) of "abcde" starts at 5 - 3 = 2 and gives "cde".
    return CString(m_s.substr(m_s.size() - n));
}

int CString::CompareNoCase(const char* s) const
{
    return _stricmp(m_s.c_str(), s ? s : "");
}

char* CString::GetBuffer(int n)
{
    if (n < GetLength())
        n = GetLength();
    // Raising n to the length keeps the present text whole.
    m_s.resize(n + 1);
    return m_s.data();
}

void CString::ReleaseBuffer()
{
    m_s.resize(strnlen(m_s.data(), m_s.size()));
}
