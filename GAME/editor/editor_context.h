// What the editor's dialogs work on: the organisation, leader, hex and
// modifier being edited, set by whoever opens a dialog.
#pragma once
#include "data/unit_tables.h"
#include "data/world_grid.h"

extern int gEditOrg;          // organisation index edited / created
extern int gCreateUnit;       // 1 create, 0 edit gEditOrg
extern int gEditSide;         // 0 Confederate, 1 Union
extern int gEditLevel;        // 0 corps .. 3 regiment
extern int gEditCorps, gEditDivision, gEditBrigade;   // parents, 99999 none
extern int gReleaseFocus;
extern int gCreateLeader;     // 1 create, 0 edit gEditLeader
extern int gEditLeader;
extern int gLeaderBranchSel;
extern int gLeaderPortraitSel;
extern int gEditorTool;       // 0-24
extern int gLastToolHex;
extern int gToolHex;
extern int gVpOwnerChoice;
extern int gCurTerrMod;
extern MapDesc gSavedMapDesc;

// 2 brigade scale, 3 regiment scale (the scenario's).
int battle_scale();
