// The scenario editor's name path of an organisation.
#pragma once

void get_org_display_name(char *out, int corps, int division, int brigade, int level);
