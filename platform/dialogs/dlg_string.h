// CString: the text type of the tools' dialog library (a thin layer over
// std::string with the operations the tools use).
#pragma once
#include <windows.h>
#include <cstdarg>
#include <string>

class CString {
public:
    CString() = default;
    CString(const char* s) : m_s(s ? s : "") {}
    CString(const std::string& s) : m_s(s) {}
    CString(const char* s, int n) : m_s(s ? std::string(s, n) : std::string()) {}

    operator const char*() const { return m_s.c_str(); }
    const char* c_str() const { return m_s.c_str(); }
    const std::string& str() const { return m_s; }

    int GetLength() const { return static_cast<int>(m_s.size()); }
    bool IsEmpty() const { return m_s.empty(); }
    void Empty() { m_s.clear(); }
    char GetAt(int i) const { return m_s[i]; }
    char operator[](int i) const { return m_s[i]; }

    void Format(const char* fmt, ...);
    void FormatV(const char* fmt, va_list args);
    // Loads a string of the program's string table; false when it has none.
    bool LoadString(UINT id);

    CString& MakeUpper();
    CString& MakeLower();
    CString& TrimRight();
    CString& TrimLeft();

    int Find(char c, int start = 0) const;
    int Find(const char* s, int start = 0) const;
    int ReverseFind(char c) const;
    CString Left(int n) const;
    CString Mid(int first) const;
    CString Mid(int first, int n) const;
    CString Right(int n) const;
    int CompareNoCase(const char* s) const;

    // A writable buffer of at least n characters; ReleaseBuffer takes the
    // text back up to its terminator.
    char* GetBuffer(int n);
    void ReleaseBuffer();

    CString& operator=(const char* s) { m_s = s ? s : ""; return *this; }
    CString& operator+=(const char* s) { m_s += s ? s : ""; return *this; }
    CString& operator+=(char c) { m_s += c; return *this; }
    CString& operator+=(const CString& s) { m_s += s.m_s; return *this; }
    friend CString operator+(const CString& a, const char* b) { CString r(a); r += b; return r; }
    friend CString operator+(const char* a, const CString& b) { CString r(a); r += b; return r; }
    friend CString operator+(const CString& a, const CString& b) { CString r(a); r += b; return r; }
    friend CString operator+(const CString& a, char b) { CString r(a); r += b; return r; }
    friend bool operator==(const CString& a, const char* b) { return a.m_s == (b ? b : ""); }
    friend bool operator==(const CString& a, const CString& b) { return a.m_s == b.m_s; }

private:
    std::string m_s;
};
