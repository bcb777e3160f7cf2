// CDialog: a dialog from a template of the program's resources, run
// modally (DoModal, with the library's own message loop so that
// PreTranslateMessage sees every message) or modeless (Create).
#pragma once
#include <functional>
#include "platform/dialogs/wnd.h"

class CDialog : public CWnd {
public:
    explicit CDialog(UINT templateId = 0, CWnd* parent = nullptr);
    ~CDialog() override;

    UINT GetTemplateId() const { return m_templateId; }

    // Runs the dialog modally; returns the EndDialog result, -1 when the
    // template cannot be made into a window.
    virtual INT_PTR DoModal();
    // Creates the dialog modeless; the caller destroys it.
    BOOL Create(UINT templateId, CWnd* parent = nullptr);
    // Ends a modal dialog with the result (a modeless one is destroyed).
    void EndDialog(INT_PTR result);
    bool IsModalRunning() const { return m_inModalLoop; }

    virtual BOOL OnInitDialog() { return TRUE; }
    virtual void OnOK() { EndDialog(IDOK); }
    virtual void OnCancel() { EndDialog(IDCANCEL); }
    BOOL PreTranslateMessage(MSG*) override { return FALSE; }

    // Test seam: when set, DoModal asks it first; a hook that returns true
    // has answered for the dialog (its result in *result) and no window is
    // made.
    using ModalHook = std::function<bool(CDialog& dlg, INT_PTR* result)>;
    static void SetModalHook(ModalHook hook);

protected:
    static INT_PTR CALLBACK DialogProc(HWND h, UINT msg, WPARAM wp, LPARAM lp);
    INT_PTR HandleDialogMessage(UINT msg, WPARAM wp, LPARAM lp);
    LRESULT DefaultProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void RunModalLoop();

    UINT m_templateId;
    CWnd* m_parent;
    INT_PTR m_modalResult = -1;
    bool m_modalEnded = false;
    bool m_inModalLoop = false;
    bool m_modeless = false;
};

// Pumps the thread's waiting messages, giving each its window objects'
// PreTranslateMessage first (for long operations inside a handler).
void DlgPumpMessages();
// Gives msg to PreTranslateMessage of its window and of each ancestor with
// an object, up to and including top; true when one of them took it.
bool DlgPreTranslate(MSG* msg, HWND top);
