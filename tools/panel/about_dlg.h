// The panel's About box (dialog 100).
#pragma once
#include "platform/dialogs/dialogs.h"
#include "tools/panel/resource.h"

class CUtilAboutDlg : public CDialog {
public:
    explicit CUtilAboutDlg(CWnd* parent = nullptr) : CDialog(IDD_ABOUTBOX, parent) {}
};
