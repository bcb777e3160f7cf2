// Battle-information files (.scf) and their briefing texts, and the list
// of the scenario folder's battles for the selection screens.
#pragma once
#include "data/battle_info.h"

constexpr int SCENARIO_LIST_ROOM = 200;
constexpr int SCF_LINE_SIZE = 499;   // lines of up to 498 characters

// The selection screens' records; list_scenario_files allocates room for
// SCENARIO_LIST_ROOM records when there is none yet.
extern BattleInfo *ScenarioList;
extern int gScenarioListRoom;
// The number of records filled (the record shown is gScenarioListCurrent
// of the campaign database).
extern int gScenarioListCount;

// The whole file into the record (the briefing text too); 0, or -1 when
// the file cannot be opened (the record is then unchanged).
int read_battle_info(BattleInfo *info, const char *file_path);
// Only the keys the selection lists show; the briefing text is not read.
int read_battle_info_short(BattleInfo *info, const char *file_path);
// The named file of the scenario folder into a new text_buffer; 0 or -1.
// The working folder is the same afterwards, on every path.
int read_battle_text(BattleInfo *info, const char *text_file);
// Every "*.scf" file (not folder) of the scenario folder into ScenarioList,
// at most its room; the number of records filled.
int list_scenario_files();
