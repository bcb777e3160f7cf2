/*
 * Shows a patch's notes in a resizable dialog, prints them, and fills the About box from the
 * program's version resource. m_notesPath must be set before the dialog opens: OnInitDialog reads
 * that file, passes the bytes through ShownNotes into the edit control and deletes the file. From
 * then on the text lives only in the control, where OnPrint fetches it, has PrintPages cut it and
 * draws page after page.
 */
#include "tools/update/patch_details_dlg.h"
#include "platform/dialogs/app.h"
#include "tools/common/update_log.h"
#include "tools/update/resource.h"
#include <commdlg.h>
#include <cstdio>

BEGIN_MESSAGE_MAP(CDARVPatchDetailsDlg, CDialog)
    {WM_SIZE, DLG_ANY_CODE, 0, 0, DLG_THUNK(t_->Default(); t_->OnSize(); return 0;)},
    ON_BN_CLICKED(IDC_PRINT, OnPrint)
    ON_BN_CLICKED(IDC_CONTINUE, OnContinue)
    ON_BN_CLICKED(IDC_DETAILS_CANCEL, OnCancelButton)
END_MESSAGE_MAP()

CString NotesText(const char* bytes, long length)
{
    // Without this test a shorter text would give a negative length. "Fixed." with CR and LF is 8
    // bytes and leaves the 6 of the word.
    if (length < 2)
        return CString();
    return CString(bytes, static_cast<int>(length - 2));
}

CString ShownNotes(const char* bytes, long length)
{
    // 65536 bytes still pass. OnInitDialog reads at most one byte more than that, which is enough
    // to land here without loading a huge file.
    if (length > NOTES_LIMIT)
        return NOTES_TOO_LARGE;
    // A zero byte would cut the text short without a word: no notes.
    for (long i = 0; i < length; ++i)
        if (bytes[i] == '\0')
            return NOTES_NOT_TEXT;
    return NotesText(bytes, length);
}

std::vector<std::vector<CString>> PrintPages(CString text, int linesPerPage)
{
    std::vector<std::vector<CString>> pages;
    for (;;) {
        pages.emplace_back();
        auto& page = pages.back();
        bool last = false;
        // Tested after the empty page was added, so the result has one page. Without it the outer
        // loop would never use up any text and never end.
        if (linesPerPage < 1)
            break;
        for (int n = 0; n < linesPerPage; ++n) {
            int lf = text.Find('\n');
            if (lf < 0) {
                if (!text.IsEmpty())
                    page.push_back(text);
                last = true;
                break;
            }
            // With two lines per page, "a", "b" and "c" parted by CR LF give a page of a and b and
            // a page of c. A line feed at position 0 has nothing before it to drop.
            page.push_back(text.Left(lf > 0 ? lf - 1 : 0));
            text = text.Mid(lf + 1);
        }
        if (last)
            break;
    }
    return pages;
}

CDARVPatchDetailsDlg::CDARVPatchDetailsDlg() : CDialog(IDD_PATCH_DETAILS) {}

BOOL CDARVPatchDetailsDlg::OnInitDialog()
{
    CenterWindow();
    if (FILE* f = fopen(m_notesPath, "rb")) {
        fseek(f, 0, SEEK_END);
        long len = ftell(f);
        fseek(f, 0, SEEK_SET);
        // The server's notes are read only up to their limit (64 KB is far
        // beyond any notes; a longer text would only stall the edit control).
        long want = len > NOTES_LIMIT ? NOTES_LIMIT + 1 : len;
        // ftell gives 0 for an empty file and -1 on failure; the buffer then keeps one byte and
        // nothing is read.
        std::vector<char> buf(want > 0 ? want : 1);
        long got = want > 0 ? static_cast<long>(fread(buf.data(), 1, want, f)) : 0;
        fclose(f);
        SetDlgItemText(IDC_NOTES, ShownNotes(buf.data(), got));
    }
    DeleteFileA(m_notesPath);
    return TRUE;
}

void CDARVPatchDetailsDlg::OnSize()
{
    // WM_SIZE can come before the controls exist.
    HWND cont = GetDlgItem(IDC_CONTINUE);
    if (!cont)
        return;
    RECT client;
    GetClientRect(&client);
    // Moves a control by its lower right corner and keeps its size. In a client area of 400 by 300
    // with buttons of 75 by 23, Continue ends at x 393, Cancel at 311 and Print at 229, and the
    // notes get 386 by 256.
    auto place = [this](HWND h, int right, int bottom) {
        RECT r;
        ::GetWindowRect(h, &r);
        int w = r.right - r.left, ht = r.bottom - r.top;
        ::MoveWindow(h, right - w, bottom - ht, w, ht, TRUE);
        RECT out = {right - w, bottom - ht, right, bottom};
        return out;
    };
    RECT c = place(cont, client.right - 7, client.bottom - 7);
    RECT x = place(GetDlgItem(IDC_DETAILS_CANCEL), c.left - 7, c.bottom);
    RECT p = place(GetDlgItem(IDC_PRINT), x.left - 7, x.bottom);
    ::MoveWindow(GetDlgItem(IDC_NOTES), 7, 7, client.right - 7 - 7, p.top - 7 - 7, TRUE);
}

void CDARVPatchDetailsDlg::OnPrint()
{
    PRINTDLGA pd = {};
    pd.lStructSize = sizeof pd;
    pd.hwndOwner = m_hWnd;
    pd.Flags = PD_RETURNDC | PD_HIDEPRINTTOFILE | PD_NOPAGENUMS | PD_NOSELECTION | PD_USEDEVMODECOPIES;
    if (!PrintDlgA(&pd))
        return;
    HDC dc = pd.hDC;
    CString docName = m_notesPath.Mid(m_notesPath.ReverseFind('\\') + 1);
    CString device;
    if (pd.hDevNames) {
        auto* names = static_cast<DEVNAMES*>(GlobalLock(pd.hDevNames));
        device = reinterpret_cast<const char*>(names) + names->wDeviceOffset;
        GlobalUnlock(pd.hDevNames);
    }
    UpdateLog(LOG_PRINTER_PATH, device.c_str());
    if (dc) {
        int pageHeight = GetDeviceCaps(dc, VERTRES);
        TEXTMETRICA tm = {};
        GetTextMetricsA(dc, &tm);
        int lineHeight = tm.tmHeight + tm.tmExternalLeading;
        UpdateLog(LOG_PRINTING);
        DOCINFOA di = {};
        di.cbSize = sizeof di;
        di.lpszDocName = docName;
        di.lpszOutput = nullptr;
        if (StartDocA(dc, &di) > 0) {
            int perPage = 0;
            // A line that would just reach the bottom edge is not counted: height 100 and lines of
            // 20 give 4, not 5.
            for (int y = 0; lineHeight > 0 && y + lineHeight < pageHeight; y += lineHeight)
                ++perPage;
            if (lineHeight < pageHeight && perPage == 0)
                perPage = 1;
            for (const auto& page : PrintPages(GetDlgItemText(IDC_NOTES), perPage)) {
                StartPage(dc);
                int y = 0;
                for (const CString& line : page) {
                    TextOutA(dc, 2, y, line, line.GetLength());
                    y += lineHeight;
                }
                EndPage(dc);
            }
            EndDoc(dc);
        }
        DeleteDC(dc);
    }
    // PrintDlg leaves both memory blocks to the caller, so they are freed even when no device
    // context came back.
    if (pd.hDevMode)
        GlobalFree(pd.hDevMode);
    if (pd.hDevNames)
        GlobalFree(pd.hDevNames);
}

CString GetOwnVersionValue(const char* name)
{
    CString path = DlgModulePath();
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeA(path, &handle);
    if (!size)
        return CString();
    std::vector<char> data(size);
    if (!GetFileVersionInfoA(path, 0, size, data.data()))
        return CString();
    // The string table's language and code page are fixed here, so a resource with only another
    // table gives an empty string.
    CString key = CString("\\StringFileInfo\\040904B0\\") + name;
    char* value = nullptr;
    UINT len = 0;
    if (!VerQueryValueA(data.data(), key, reinterpret_cast<void**>(&value), &len) || !value || !len)
        return CString();
    return CString(value);
}

CDARVAboutDlg::CDARVAboutDlg() : CDialog(IDD_ABOUT) {}

BOOL CDARVAboutDlg::OnInitDialog()
{
    CString text;
    text.Format("DARV Update\nVersion %s\n\n%s\n%s", GetOwnVersionValue("ProductVersion").c_str(),
                GetOwnVersionValue("Author").c_str(), GetOwnVersionValue("LegalCopyright").c_str());
    SetDlgItemText(IDC_ABOUT_TEXT, text);
    return TRUE;
}
