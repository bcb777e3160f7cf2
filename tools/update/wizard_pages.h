// The four pages of the update wizard and the download page's progress.
#pragma once
#include "platform/dialogs/dialog.h"
#include "platform/dialogs/tooltip.h"
#include "tools/common/update_finder.h"
#include <commctrl.h>
#include <cstdint>
#include <vector>

class CDARVProduct;

// Removes and dispatches the waiting messages (0 to 895) of the window,
// then those of the main window, until none are left.
void PumpMessages(HWND window);
// Repaints the program's own top-level windows at once (a broadcast could
// wait on another program's window).
void PaintTopLevelWindows();

// The frame's page index and its Back and Next buttons.
struct WizardNav {
    int page = 0;
    bool backEnabled = false;
    bool nextEnabled = true;
};
WizardNav WizardOpen(bool automaticMode);
// Returns true when the search page must start the search by itself.
bool WizardNext(WizardNav& nav, bool productListEmpty);
void WizardBack(WizardNav& nav);

// The download timing and the progress text of one call.
struct DownloadTiming {
    int32_t startTime = 0;
    double rateSum = 0;
    double samples = 0;
    int32_t calls = 0;
};
struct DownloadProgressText {
    CString text;
    int percent = -1;  // -1: the bar is not moved
};
DownloadProgressText DownloadProgress(DownloadTiming& timing, int32_t bytes, int32_t total,
                                      double elapsed);

class CDARVIntroDlg : public CDialog {
public:
    CDARVIntroDlg();
};

class CDARVSearchDlg : public CDialog, public CDARVProductFinder {
public:
    CDARVSearchDlg();
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void StartStopSearch();

    CToolTipCtrl m_tooltip;
    int32_t m_searching = 0;
    // Pause after each found product (tests shorten it).
    static DWORD s_foundPauseMs;

protected:
    void OnProductFound(const char* title) override;
    void OnProductCounted(int count) override;
    DECLARE_MESSAGE_MAP()
};

class CDARVFoundProductsDlg : public CDialog {
public:
    CDARVFoundProductsDlg();
    ~CDARVFoundProductsDlg() override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnShowWindow(BOOL show, UINT status);
    void OnListClick(NMHDR* hdr, LRESULT* result);
    // Toggles the record of the row under a point of the list's window.
    void ToggleAt(POINT windowPoint);

    CToolTipCtrl m_tooltip;
    HIMAGELIST m_stateImages = nullptr;

protected:
    DECLARE_MESSAGE_MAP()
};

class CDARVDownLoadProgress : public CDialog {
public:
    CDARVDownLoadProgress();
    BOOL OnInitDialog() override;
    void OnShowWindow(BOOL show, UINT status);
    void OnDestroy();
    void StepStartButton();

    void RunUpdate();
    // The number of retrieved updates that could not be applied.
    int ApplyUpdates();

    void ShowStatus(const char* text);
    void StartDownloadProgress();
    void UpdateDownloadProgress(int32_t bytes);
    void EndDownloadProgress();

    void SetRowStatus(int row, const char* text);
    CString RowStatus(int row) const;

    int32_t m_cancel = 0;
    int32_t m_downloaded = 0;
    int32_t m_state = 0;
    int32_t m_fileSize = 0;
    DownloadTiming m_timing;
    // Records whose archive arrived whole and verified in this run.
    std::vector<CDARVProduct*> m_retrieved;
    // Pause of ShowStatus (tests shorten it).
    static DWORD s_statusPauseMs;

protected:
    HWND FrameItem(int id) const;
    void StopAnimation();
    DECLARE_MESSAGE_MAP()
};
