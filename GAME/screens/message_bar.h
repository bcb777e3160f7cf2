// The message bar of the battle phases and the hints of the screen areas.
#pragma once
#include <windows.h>

#include "screens/map_hex_services.h"

// The text of a hint id after the filters, or null for none.
const char *hint_text_for(int hint_id);
// The hint id after the panel, charge and screen filters (-1 none).
int filter_hint_id(int hint_id);
// The id shown last (-1 none).
extern int gShownHintId;
