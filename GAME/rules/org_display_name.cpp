/*
 * Builds a slash-separated path of organisation names in the caller's buffer. Levels above the
 * wanted one are cut to their first word and the wanted one is written in full.
 */
#include "rules/org_display_name.h"

#include <cstring>

#include "data/unit_tables.h"
#include "shell/text_helpers.h"

static bool valid_org(int org)
{
    return org >= 0 && org < gNumOrgs && gOrgTable;
}

// out holds at least 160 characters, as the editor's name fields do.
void get_org_display_name(char *out, int corps, int division, int brigade, int level)
{
    out[0] = 0;
    if (valid_org(corps)) {
        if (level == 0 || level == 1) {
            strcpy(out, gOrgTable[corps].command_name);
            return;
        }
        strcpy(out, get_first_word(gOrgTable[corps].command_name));
    }
    if (brigade >= 0) {
        if (brigade >= gNumOrgs)
            return;
        // The slash is written even when the division is invalid, so at level 3 such a path reads
        // First//Brigade.
        strcat(out, "/");
        if (valid_org(division)) {
            if (level == 2) {
                strcat(out, gOrgTable[division].name);
                return;
            }
            strcat(out, get_first_word(gOrgTable[division].name));
        } else if (level == 2) {
            return;
        }
    }
    if (valid_org(brigade)) {
        strcat(out, "/");
        if (level == 3)
            strcat(out, gOrgTable[brigade].name);
    }
}
