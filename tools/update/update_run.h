// Helpers of the update run.
#pragma once
#include "platform/dialogs/dlg_string.h"

// The ProductVersion of this program's own file (its module path), empty
// when it has no version resource.
void GetOwnProductVersion(CString& out);
void RemoveChar(CString& text, char c);
// Today as month/day/year, two digits each.
CString ShortDateText();
// The self-update helper's name inside the unpacked archive.
constexpr const char* SELF_UPDATE_HELPER = "DARVFix.exe";
