// The campaign and battle catalogue "data.dat": the campaigns, the battles
// they are made of, and the battle selected for play.
#pragma once
#include <cstdint>

constexpr int MAX_NUM_OF_CAMPAIGNS = 30;
constexpr int MAX_BATTLES_PER_CAMPAIGN = 20;
constexpr int MAX_LINES_FOR_FULL_DESC = 40;
constexpr int MAX_CATALOGUE_BATTLES = 50;
// The start date as the selection keeps it: at most 35 characters.
constexpr int CATALOGUE_DATE_TEXT_SIZE = 36;

// Texts are heap copies owned by the tables; null while no line set them.
struct CatalogueCampaign {
    int32_t num_of_battles;
    char *short_desc;
    char *battle_ids[MAX_BATTLES_PER_CAMPAIGN];
    int32_t num_of_desc_lines;
    char *desc_lines[MAX_LINES_FOR_FULL_DESC];
};

struct CatalogueBattle {
    char *short_desc;
    char *data_file;
    char *directory;
    int32_t num_of_desc_lines;
    char *desc_lines[MAX_LINES_FOR_FULL_DESC];
    char *id_of_battle;
    char *start_date;
};

extern CatalogueCampaign campaign_battle_info[MAX_NUM_OF_CAMPAIGNS];
extern int NumOfCampaigns;
extern CatalogueBattle gCatalogueBattles[MAX_CATALOGUE_BATTLES];
extern int NumOfBattles;

// SelectedBattle, CampaignNum, CurrentBattleOfCampaign and BattleDateText
// live with the saved-game state (data/save_state_block.h).

// Reads and parses the catalogue into its tables. Syntax errors are fatal.
void parse_campaign_data(const char *file_name);
// Frees every text of both tables and empties them.
void free_campaign_data();

const char *get_battle_id(int battle_num);
// Index of the first battle whose id equals id (case ignored); -1 when none
// (after an error report unless quiet).
int find_battle_by_id(const char *id, int quiet);
// Index of the first battle whose data file has the base name base (folder
// and extension left off, case ignored); -1 when none.
int find_battle_by_file(const char *base);
// Selects a battle (by campaign step or by number) and points extended_dir
// at its folder. Always 0.
int select_battle(int by_campaign, int campaign_num, int battle_num, int current_battle_of_campaign);
// select_battle, then the full path of the battle's scenario file (a heap
// copy for the caller to free) or null; sets BattleDateText.
char *get_battle_data_path(int by_campaign, int campaign_num, int battle_num,
                           int current_battle_of_campaign);
