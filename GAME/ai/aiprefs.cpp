/*
 * Loads the computer opponent's tuning numbers from a text file of key=value lines into globals.
 * The values set here are the defaults, and a key missing from the file leaves its default in
 * place.
 */
#include "ai/aiprefs.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shell/errors.h"

float gGlobalAttackThreshold = 0.0f;
int gGlobalChangeChance = 0;
int gHqOrderFromGlobalChangeChance = 0;
int gGroupOrderFromHqChangeChance = 0;
int gDefensiveVpWeight = 10;
int gDefensiveMoraleWeight = 15;

// A missing file is reported through fatal_error and changes nothing. Keys must match from the
// first character of the line, case included.
void read_aiprefs()
{
    const char *name = "aiprefs.txt";
    FILE *f = fopen(name, "rt");
    if (!f) {
        fatal_error(0, "File not found", name, 0);
        return;
    }
    struct Key {
        const char *text;
        int *value;
    };
    const Key int_keys[] = {
        {"global change chance=", &gGlobalChangeChance},
        {"hq order from global change chance=", &gHqOrderFromGlobalChangeChance},
        {"group order from hq change chance=", &gGroupOrderFromHqChangeChance},
        {"defensive VP weight=", &gDefensiveVpWeight},
        {"defensive morale weight=", &gDefensiveMoraleWeight},
    };
    const char *threshold_key = "global attack threshold=";
    char line[499];
    while (fgets(line, sizeof line, f)) {
        if (strncmp(line, threshold_key, strlen(threshold_key)) == 0) {
            gGlobalAttackThreshold = (float)atof(line + strlen(threshold_key));
            continue;
        }
        // Whole-number keys also go through atof and are cut toward zero: "defensive VP
        // weight=12.7" stores 12, and a value without digits stores 0.
        for (const Key &k : int_keys) {
            size_t n = strlen(k.text);
            if (strncmp(line, k.text, n) == 0) {
                *k.value = (int)atof(line + n);
                break;
            }
        }
    }
    fclose(f);
}
