// Campaign files (.cmp), the battle-flow file that chains a campaign's
// battles by victory level, and the narrative texts beside it.
#pragma once
#include <cstdint>

constexpr int CAMPAIGN_DESCRIPTION_SIZE = 2000;
constexpr int NEXT_BATTLE_NAME_SIZE = 200;
constexpr int NARRATIVE_TEXT_SIZE = 304;   // 303 characters
constexpr int NO_NARRATIVE = 99999;
constexpr int MAX_CAMPAIGN_RECORDS = 200;

struct CampaignRecord {
    char r_leader_name[20];
    char u_leader_name[20];
    int32_t r_leader_gfx_id;
    int32_t reserved;
    char portrait[20];
    char database[40];
    int32_t curr_battle;
    int32_t player_side;
    char curr_battle_name[20];
    char curr_battle_savename[20];
    char campaign[20];
    char text[20];
    char fullname[40];
    char description[CAMPAIGN_DESCRIPTION_SIZE];
};

extern CampaignRecord gCampaign;
// The battle (or the end marker, or several battle names) that the
// campaign continues with.
extern char gNextBattleName[NEXT_BATTLE_NAME_SIZE];

// Reads a campaign file (opened under the name as given) into record; every
// text is cut to its field. 0, or -1 after "File not found".
int read_campaign_file(CampaignRecord *record, const char *name);
// The first battle's file name (no extension) from the flow file into out;
// 0, or -1 after the report (out unchanged). curr_battle becomes at least 1.
int find_first_battle(char *out, int size);
// For the battle just fought (gCampaign's curr_battle_name) in the section
// "#Battle<CampaignBattleNum>" of the flow file, headings and battle names
// compared whole: the next-battle field of victory level 1 to 5 and the
// narrative number for HumanSide. 0, or -1 after the report (outputs
// unchanged).
int find_next_battle(int level, char *name, int size, int *narrative);
// gNextBattleName from a next-battle field by gVictoryLevel and HumanSide.
void choose_next_battle_name(const char *field);
// 1 when name is one of the end markers "WC", "LC" and "EC".
int is_campaign_end_marker(const char *name);
// One word of a blank-separated list, picked uniformly with the runtime
// generator, into out.
void pick_next_battle_word(const char *names, char *out, int size);
// The narrative text of number from the text file beside the flow file; a
// buffer kept until the next call (unchanged when no line matches or the
// file is missing).
const char *read_campaign_text(const char *flow_file, int number);
// The flow file's name: gCampaign's database, or "vusktest.btl" (stored
// there) when that is empty.
const char *campaign_flow_file_name();
