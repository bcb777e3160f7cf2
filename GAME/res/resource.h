// Resource identifiers of the game program (shared by the program, its
// resource scripts and any language library that replaces them).
#pragma once

#define IDI_VORTREL        105   // program icon
#define IDM_GAME_MENU      102   // menu bar of play
#define IDM_EDITOR_MENU    103   // menu bar of play plus the Editor pull-down
#define IDA_GAME_KEYS      107   // accelerator table
#define IDD_STARTUP_BOX    126   // start-up box shown while the game loads

#define IDC_STARTUP_ICON   1001
#define IDC_STARTUP_TITLE  1002
#define IDC_STARTUP_NOTE   1003

// Menu commands.
#define IDM_EXIT                 40001
#define IDM_SAVE_GAME            40005
#define IDM_LOAD_GAME            40006
#define IDM_NEW_GAME             40007
#define IDM_GRID                 40008
#define IDM_OVERVIEW             40021
#define IDM_COMMAND_TENT         40052
#define IDM_ABOUT                40053
#define IDM_RANGE_GRAYOUT        40054
#define IDM_NEXT_UNIT            40055
#define IDM_PREV_UNIT            40056
#define IDM_CENTER_UNIT          40076
#define IDM_HELP_CONTENTS        40077
#define IDM_HELP_SEARCH          40084
#define IDM_CASUALTY_REPORT      40085
#define IDM_END_TURN             40086
#define IDM_DIG_IN               40087
#define IDM_REST                 40088
#define IDM_FORMATION            40089
#define IDM_SKIP_UNIT            40094
#define IDM_REASSIGN             40095
#define IDM_REINF_REPORT         40096
#define IDM_OBJECTIVES_REPORT    40097
#define IDM_TOGGLE_MENU_BAR      40093
#define IDM_CHAT                 40099
#define IDM_UNIT_ORG_DIALOG      40118
#define IDM_SCENARIO_DIALOG      40124
#define IDM_CAMPAIGN_DIALOG      40126
#define IDM_LOS_ANY              40128
#define IDM_LOS_PATH             40129
#define IDM_UNDO                 40131
#define IDM_ZOOM                 40132
#define IDM_CLEAR_TERRAIN_MODS   40133
#define IDM_SAVE_AS              40143
#define IDM_OPTIONS              40149
#define IDM_TIMES_DEFENDED       40151
#define IDM_WEAPON_PURCHASE      40152
#define IDM_HOSPITAL_REPORT      40153
#define IDM_SHOW_VP_LOCATIONS    40154
#define IDM_TERRAIN_HELP         40155
#define IDM_RPT_FIREPOWER        40156
#define IDM_RPT_NATURAL_COVER    40157
#define IDM_RPT_MOVE_MAX         40158
#define IDM_RPT_MORALE           40159
#define IDM_RPT_PREPARED_COVER   40160
#define IDM_RPT_HEIGHT           40163
#define IDM_RPT_HEXNUMBERS       40164
#define IDM_RPT_VICTORY_POINTS   40165
#define IDM_RPT_LABELS           40166
#define IDM_RPT_TERRAIN_MOD_IDS  40167
#define IDM_ESCAPE               40168
#define IDM_RPT_MORALE_BOOST     40170
#define IDM_RPT_MOVE_LEFT        40171
#define IDM_WEAPON_PURCHASE_ED   40172
#define IDM_HOSPITAL_REPORT_ED   40173
#define IDM_SHOW_READY           40174
#define IDM_SHOW_FLEEING         40175
#define IDM_SHOW_LOW_SUPPLY      40176
#define IDM_SHOW_COMMANDERS      40177
#define IDM_SHOW_REINF_AREAS     40178
