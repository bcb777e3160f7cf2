// Resource identifiers of the game program (shared by the program, its
// resource scripts and any language library that replaces them).
#pragma once

// Numbers the icon, menus, accelerator table, dialogs, controls and commands. They are macros
// because a resource compiler understands the preprocessor but not C++ constants. The numbers are
// compiled into the program and into its resources alike, so after a change the program, its
// scripts and any language library must be rebuilt together. Windows tells resources apart by type
// as well as number and finds controls within one dialog, so a number has to be unique only among
// its own kind or inside its dialog.
#define IDI_VORTREL        105   // program icon
// The prefix covers two things: 102 and 103 are whole menu bars, while the ids from 40001 up are
// commands. 103 is also IDD_ABOUT, which does not clash because menus and dialogs are different
// resource types.
#define IDM_GAME_MENU      102   // menu bar of play
#define IDM_EDITOR_MENU    103   // menu bar of play plus the Editor pull-down
#define IDA_GAME_KEYS      107   // accelerator table
#define IDD_STARTUP_BOX    126   // start-up box shown while the game loads

#define IDC_STARTUP_ICON   1001
#define IDC_STARTUP_TITLE  1002
#define IDC_STARTUP_NOTE   1003

// Menu commands.
#define IDM_EXIT                 40001
// Command ids reach the window procedure in 16 bits. These lie above 32767, so a signed short
// would turn 40001 into -25535; new ones must stay below 0xF000, where the system commands begin.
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
#define IDM_TURN_SELECTION       40125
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
// The IDM_RPT ids are not one block: 40161 and 40162 are unused here, 40168 is IDM_ESCAPE, and two
// more follow at 40170 and 40171. A range test from first to last would catch the escape command.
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
// This pair lies 20 above IDM_WEAPON_PURCHASE and IDM_HOSPITAL_REPORT; a handler meant for both
// versions has to name both ids.
#define IDM_WEAPON_PURCHASE_ED   40172
#define IDM_HOSPITAL_REPORT_ED   40173
#define IDM_SHOW_READY           40174
#define IDM_SHOW_FLEEING         40175
#define IDM_SHOW_LOW_SUPPLY      40176
#define IDM_SHOW_COMMANDERS      40177
#define IDM_SHOW_REINF_AREAS     40178

// Commands without a menu item, sent by keys of other screens or kept for
// testing.
#define IDM_BEGINNER             40029
#define IDM_INTERMEDIATE         40030
#define IDM_ADVANCED             40031
#define IDM_TOGGLE_VIDEO         40035
#define IDM_TOGGLE_SFX           40036
#define IDM_TOGGLE_MUSIC         40037
#define IDM_COMMAND_MAP          40040
#define IDM_FULL_VISIBILITY      40072
#define IDM_ALTERNATE_MUSIC      40073
#define IDM_RANDOM_MUSIC         40074
#define IDM_HISTORICAL_MUSIC     40075
#define IDM_CONF_WINDOW          40090
#define IDM_UNION_WINDOW         40091
#define IDM_TOGGLE_COMBAT_RPT    40098
#define IDM_EOT_CONF_RESUPPLY    40102
#define IDM_EOT_UNION_RESUPPLY   40103
#define IDM_TOGGLE_AUTO_SELECT   40104
#define IDM_AI_OFF               40107
// Player 2 precedes player 1, so the distance from IDM_AI_OFF is not the player number: 40108 -
// 40107 = 1 is player 2.
#define IDM_AI_PLAYER2           40108
#define IDM_AI_PLAYER1           40109
#define IDM_GAME_SPEED           40110
#define IDM_TOGGLE_COMBAT_LOG    40111
#define IDM_TOGGLE_MODEM_LOG     40112
#define IDM_TOGGLE_WIBRA_LOG     40113
#define IDM_SAVE_NEW_SCENARIO    40117
#define IDM_LEADER_DIALOG        40120
#define IDM_EDITOR_MODE          40121
#define IDM_REPAINT_RANDOM       40122
#define IDM_LOS_CLEAR            40130
#define IDM_NEW_MAP              40139
#define IDM_TOGGLE_LOS           40141
#define IDM_TOGGLE_LOF           40142
#define IDM_TIME_5               40144
#define IDM_TIME_10              40145
#define IDM_TIME_15              40146
#define IDM_TIME_NONE            40147
#define IDM_AUTO_RESOLUTION      40148

// The notice of nowait_message: up to seven lines.
#define IDD_NOTICE         127
#define IDC_NOTICE_LINE0   3000

// The About box.
#define IDD_ABOUT          103
#define IDC_ABOUT_FIELD1   3000
#define IDC_ABOUT_FIELD2   1074

// The Options dialog.
#define IDD_OPTIONS        190
#define IDC_OPT_SCROLL     1077
#define IDC_OPT_MOVE       1078
#define IDC_OPT_CONFIRM    1134
#define IDC_OPT_SEPARATORS 1231
#define IDC_OPT_FULL_VIS   1241
#define IDC_OPT_LOS        1242
#define IDC_OPT_LOF        1243
#define IDC_OPT_VIDEO      1244
#define IDC_OPT_SFX        1245
#define IDC_OPT_AUTO_SEL   1247
#define IDC_OPT_AUTO_RES   1248
// Only the ends of each run are named: 1249 to 1254 is six ids, the levels are three and the
// reports four. The runs touch, so lengthening one collides with the next.
#define IDC_OPT_TIME0      1249
#define IDC_OPT_TIME30     1254
#define IDC_OPT_LEVEL0     1255
#define IDC_OPT_LEVEL2     1257
#define IDC_OPT_RPT0       1258
#define IDC_OPT_RPT3       1261
#define IDC_OPT_NO_MUSIC   1262
#define IDC_OPT_HIST_MUSIC 1263
// 1264 is skipped, so the music ids cannot be walked as one block.
#define IDC_OPT_ALT_MUSIC  1265
#define IDC_OPT_RAND_MUSIC 1266

// The Game Speed dialog.
#define IDD_GAME_SPEED     131

// The unit panels' name change dialog.
#define IDD_NAME_CHANGE       124
#define IDC_NAME_CHANGE_EDIT  1047
