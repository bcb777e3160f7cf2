// The panel's main dialog (dialog 102): six bitmap buttons with tool tips
// over the background picture.
#pragma once
#include "platform/dialogs/dialogs.h"
#include "tools/panel/product_removal.h"
#include "tools/panel/resource.h"

class CUtilPanelDlg : public CDialog {
public:
    explicit CUtilPanelDlg(CWnd* parent = nullptr);
    ~CUtilPanelDlg() override;

    // The product removal by the install script of KORVEL.INF.
    RemovalOutcome RemoveProductByScript(const char* korvelInf, const char* languageInf);
    // UNINSTALL after the product was chosen: checks, asks, removes, reports.
    void UninstallProduct(const char* folder, const char* title);
    // README and WEB after the product was chosen.
    void ShowReadme(const char* folder);
    void OpenWebPage(const char* folder);

    CToolTipCtrl& ToolTip() { return m_toolTip; }
    CBitmapButton& Button(int index) { return m_buttons[index]; }

protected:
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnEraseBkgnd(HDC dc);
    HBRUSH OnCtlColor(HDC dc, HWND control, UINT kind);
    void OnPaint();
    HCURSOR OnQueryDragIcon();
    void OnSysCommand(UINT id, LPARAM lp);
    void OnMouseMove(UINT flags, POINT point);
    void OnDestroy();
    void OnUpdate();
    void OnUninstall();
    void OnSupport();
    void OnWeb();
    void OnReadme();
    void CentreButtonColumn();

    HICON m_hIcon;
    CToolTipCtrl m_toolTip;
    CBitmapButton m_buttons[6];
    HBITMAP m_background = nullptr;
    int m_bitmapWidth = 0;
    int m_bitmapHeight = 0;
    RECT m_clientRect = {};
    HDC m_memDC = nullptr;
    HGDIOBJ m_oldBitmap = nullptr;
    HBRUSH m_nullBrush = nullptr;

    DECLARE_MESSAGE_MAP()
};
