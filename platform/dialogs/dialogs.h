// The tools' dialog class library: include this for all of it.
#pragma once
#include "platform/dialogs/app.h"
#include "platform/dialogs/bitmap_button.h"
#include "platform/dialogs/dialog.h"
#include "platform/dialogs/dlg_string.h"
#include "platform/dialogs/message_box.h"
#include "platform/dialogs/object.h"
#include "platform/dialogs/tooltip.h"
#include "platform/dialogs/wnd.h"
