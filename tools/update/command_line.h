// The update program's three command-line forms.
#pragma once
#include "platform/dialogs/dlg_string.h"

enum class UpdateCommand { Wizard, InstalledProduct, InstallUnpacked };

struct UpdateCommandLine {
    UpdateCommand form = UpdateCommand::Wizard;
    CString title;
    CString windowClass;
    CString installedPath;
    CString restartCommand;
};

// Leading blanks are removed first; "/i:" (lower-case i) names a product
// folder; any other text is the four-field form "/title/class/path/restart".
UpdateCommandLine SplitCommandLine(const char* commandLine);
