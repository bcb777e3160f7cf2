// The panel program's application object.
#pragma once
#include "platform/dialogs/dialogs.h"

class CUtilPanelApp : public CWinApp {
public:
    BOOL InitInstance() override;
    int ExitInstance() override;
};
