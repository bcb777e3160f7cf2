// The battle selection (phase 993) and campaign selection (phase 995)
// screen. Its choices are posted as 'G' orders and carried out on every
// machine by the routines below.
#pragma once
#include <windows.h>

#include "data/campaign_files.h"
#include "screens/screen_services.h"
#include "shell/ui_controls.h"

constexpr int SELECT_LIST_ROOM = 200;
constexpr int SELECT_LIST_1 = 10;     // command of list 1 (historical / campaigns)
constexpr int SELECT_LIST_2 = 11;     // command of list 2 (alternate battles)

// 'G' order commands of the selection and description screens.
constexpr int SETUP_BACK = 0;
constexpr int SETUP_SIDE = 2;
constexpr int SETUP_LIST = 3;
constexpr int SETUP_START = 5;
constexpr int SETUP_START_SCENARIO = 6;

// This machine's id in the side command ('G' 2): the executor takes the
// side as posted for id 0.
extern int gSetupMachineId;

extern int BattleSelectSide;          // 0 Confederate, 1 Union, -1 none
// ScenarioList indices of the historical and the alternate battles, sorted.
extern int gHistoricalList[SELECT_LIST_ROOM];
extern int gNumHistorical;
extern int gAlternateList[SELECT_LIST_ROOM];
extern int gNumAlternate;
// The campaign files and their sorted index list.
extern CampaignRecord *gCampaignList;
extern int gCampaignOrder[SELECT_LIST_ROOM];
extern int gNumCampaigns;
extern UiControl *gSelectControls;

LRESULT CALLBACK battle_select_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

int build_scenario_lists();
int build_campaign_list();
void free_selection_lists();
int compare_scenario_names(const void *a, const void *b);
int compare_campaign_names(const void *a, const void *b);
// The catalogue battle played on the board that the listed scenario names
// (the same file base with the board file's extension), or -1.
int board_battle_of_listed(int index);
// The ScenarioList index of a catalogue board battle (the list is read when
// there is none), or -1.
int find_listed_board_battle(int battle);

// The chosen record: a ScenarioList index on the battle selection, a
// gCampaignList index on the campaign selection; -1 when none.
int battle_select_selection();
