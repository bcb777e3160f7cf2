// Dialog and control ids of the scenario editor's dialogs.
#pragma once

// Numbers the editor's dialogs and their controls. A control id means something only together with
// its dialog, since one number can serve several: 1179 is the ID control of three dialogs, and
// 1150 is both a victory point control and the label text. A handler must therefore know its
// dialog before it tests an id.
#define IDD_TERRAIN_MOD 118
#define IDD_UNIT_ORG 141
#define IDD_TERRAIN_TOOLS 148
#define IDD_VICTORY_POINTS 149
#define IDD_MAP_LABEL 150
#define IDD_MAP_SIZE 156
#define IDD_BRIGADE 158
#define IDD_LEADER 161
#define IDD_POOL 162

// Terrain tool buttons 1148-1194 (see tool_palette.cpp).
#define IDC_TOOL_FIRST 1148
// The range holds 1194 - 1148 + 1 = 47 ids, the last being the redraw button as well. IDC_VP_UNION
// (1150) and IDC_MAP_WIDTH (1170) also fall inside it, so a range test fits the tool dialog alone.
#define IDC_TOOL_LAST 1194
#define IDC_TOOL_REDRAW 1194

// Shared control ids (the dialogs reuse numbers).
#define IDC_CONFIRM_BRIGADE 1134
#define IDC_SIDE_UNION 1083
#define IDC_SIDE_CONFED 1084
#define IDC_UNCONTROLLED 1085

// Victory points and label.
#define IDC_VP_CONFED 1149
#define IDC_VP_UNION 1150
#define IDC_LABEL_TEXT 1150

// Map size.
#define IDC_MAP_WIDTH 1170
#define IDC_MAP_HEIGHT 1171

// Terrain modifier.
#define IDC_TM_MORALE 1183
#define IDC_TM_MOVEMENT 1184
#define IDC_TM_ATTACK 1165
#define IDC_TM_NATURAL 1185
#define IDC_TM_PREPARED 1007
#define IDC_TM_SCROLL 1186
#define IDC_TM_ID 1179

// Brigade.
#define IDC_BR_TYPE 1142
#define IDC_BR_WEAPON 1143
#define IDC_BR_LEADER 1136
#define IDC_BR_NAME 1093
#define IDC_BR_COMMAND 1165
#define IDC_BR_ORIG_MEN 1099
#define IDC_BR_MEN 1087
#define IDC_BR_ORG 1088
#define IDC_BR_HEALTH 1089
#define IDC_BR_QUALITY 1090
#define IDC_BR_EXP 1091
#define IDC_BR_SUPPLY 1092
#define IDC_BR_TURN 1096
#define IDC_BR_ID 1179
#define IDC_BR_CREATE 1177
#define IDC_BR_EDIT 1139
#define IDC_BR_DELETE 1178
#define IDC_BR_POOL 1173

// Leader.
#define IDC_LD_BRANCH 1130
#define IDC_LD_RANK 1129
#define IDC_LD_NAME 1141
#define IDC_LD_UNIT_NAME 1174
// 1088 to 1091 repeat the brigade's numbers under other meanings: 1090 is influence here and
// quality there.
#define IDC_LD_INFLUENCE 1090
#define IDC_LD_ORG 1088
#define IDC_LD_LOYALTY 1091
#define IDC_LD_HEALTH 1089
#define IDC_LD_PORTRAIT 1137
#define IDC_LD_ID 1179

// Replacement pool.
#define IDC_PL_CANDIDATES 1136
#define IDC_PL_POOL 1168
#define IDC_PL_CREATE 1177
#define IDC_PL_ADD 1164
#define IDC_PL_EDIT 1139
#define IDC_PL_REMOVE 1166

// Unit organisation.
#define IDC_ORG_CORPS 1102
#define IDC_ORG_DIVISION 1101
#define IDC_ORG_BRIGADE 1104
#define IDC_ORG_REGIMENT 1103
#define IDC_ORG_CREATE 1115
#define IDC_ORG_EDIT 1175
#define IDC_ORG_MOVE 1114
#define IDC_ORG_DELETE 1117
#define IDC_ORG_LEADER 1112
#define IDC_ORG_POOL 1176
#define IDC_ORG_PLACE 1118
#define IDC_ORG_FIND_LEADER 1113
#define IDC_ORG_FIND_UNIT 1116
