// Stand-in: least bodies of the services of other subsystems that the
// screens around the battle call (see screens/screen_stand_ins.h). The
// campaign file reader reads the key=value lines the selection lists show;
// the rest do nothing and report success.
#include "screens/screen_stand_ins.h"

#include <cstdio>
#include <cstring>

#include "data/data_paths.h"

int BlackScreenPending;
int game_in_progress;
SpriteDesc *gLeaderPortraitSprites;
int gNumLeaderPortraits;
CampaignRecord gCampaign;
BattleResultList gBattleResultList;
CampaignTotals gCampaignTotals;
char gNextBattleNames[NEXT_BATTLE_NAMES_SIZE];

void run_options_dialog(HWND) {}
void load_ui_sprites() {}
int show_saved_overview(const char *, int, int, SpriteDesc *, const uint8_t *) { return 0; }

static void copy_value(char *dst, int size, const char *src)
{
    snprintf(dst, size, "%s", src);
    for (char *p = dst; *p; p++)
        if (*p == '\r' || *p == '\n') {
            *p = 0;
            break;
        }
}

int read_campaign_file(CampaignRecord *record, const char *file_name)
{
    FILE *f = fopen(file_name, "rt");
    if (!f)
        return -1;
    memset(record, 0, sizeof *record);
    char line[500];
    while (fgets(line, sizeof line, f)) {
        char *eq = strchr(line, '=');
        if (!eq)
            continue;
        *eq = 0;
        const char *v = eq + 1;
        if (!strcmp(line, "campaign"))
            copy_value(record->campaign, sizeof record->campaign, v);
        else if (!strcmp(line, "fullname"))
            copy_value(record->fullname, sizeof record->fullname, v);
        else if (!strcmp(line, "description")) {
            char part[CAMPAIGN_DESC_SIZE];
            copy_value(part, sizeof part, v);
            size_t n = strlen(record->description);
            snprintf(record->description + n, sizeof record->description - n, "%s", part);
        } else if (!strcmp(line, "portrait"))
            copy_value(record->portrait, sizeof record->portrait, v);
        else if (!strcmp(line, "database"))
            copy_value(record->database, sizeof record->database, v);
        else if (!strcmp(line, "curr_battle"))
            sscanf(v, "%d", &record->curr_battle);
        else if (!strcmp(line, "curr_battle_name"))
            copy_value(record->curr_battle_name, sizeof record->curr_battle_name, v);
        else if (!strcmp(line, "player_side"))
            sscanf(v, "%d", &record->player_side);
    }
    fclose(f);
    return 0;
}

int find_first_battle(char *out, int size)
{
    char name[300];
    snprintf(name, sizeof name, "%s.btl", gCampaign.database[0] ? gCampaign.database : "vusktest");
    FILE *f = fopen(name, "rt");
    if (!f)
        return -1;
    char line[500];
    int in_section = 0, found = -1;
    while (fgets(line, sizeof line, f)) {
        if (line[0] == '#') {
            in_section = !strncmp(line, "#Battle", 7) && (line[7] == '\r' || line[7] == '\n' || !line[7]);
            continue;
        }
        if (in_section) {
            char first[300] = "";
            if (sscanf(line, "%299s", first) == 1) {
                snprintf(out, size, "%s", first);
                found = 0;
                break;
            }
        }
    }
    fclose(f);
    return found;
}

int find_next_battle(int, char *next, int size, int *narrative)
{
    if (size > 0)
        next[0] = 0;
    *narrative = 99999;
    return -1;
}

const char *read_campaign_text(const char *, int) { return ""; }

void choose_next_battle_name(const char *next)
{
    snprintf(gNextBattleNames, sizeof gNextBattleNames, "%s", next);
}

void set_battle_result_level(int) {}
void update_orgs_from_units() {}
void write_hospital_reports() {}
int load_game_set(const char *) { return 0; }
int start_loaded_battle(const char *, int) { return 0; }
