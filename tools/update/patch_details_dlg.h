// The notes of a patch, with printing; and the About box.
#pragma once
#include "platform/dialogs/dialog.h"
#include <vector>

class CDARVPatchDetailsDlg : public CDialog {
public:
    CDARVPatchDetailsDlg();
    BOOL OnInitDialog() override;
    void OnSize();
    void OnPrint();
    void OnContinue() { EndDialog(1); }
    void OnCancelButton() { EndDialog(2); }
    void OnCancel() override { EndDialog(2); }
    void OnOK() override {}

    CString m_notesPath;

protected:
    DECLARE_MESSAGE_MAP()
};

// The notes text as shown: the file's bytes less its last two.
CString NotesText(const char* bytes, long length);
// What the dialog shows of the notes file: NotesText, or in its place a
// word on notes that are too large or are no text.
constexpr long NOTES_LIMIT = 64L << 10;
constexpr const char* NOTES_TOO_LARGE = "The notes of this update are too large to be shown.";
constexpr const char* NOTES_NOT_TEXT = "The notes of this update are not text and cannot be shown.";
CString ShownNotes(const char* bytes, long length);
// The lines of a print job, cut as the printer loop cuts them: each line
// loses the one character before its line feed. linesPerPage 0 prints the
// first page only, empty.
std::vector<std::vector<CString>> PrintPages(CString text, int linesPerPage);

class CDARVAboutDlg : public CDialog {
public:
    CDARVAboutDlg();
    BOOL OnInitDialog() override;
};

// A value of the program's own version resource ("ProductVersion", ...).
CString GetOwnVersionValue(const char* name);
