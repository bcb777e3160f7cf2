#include "editor/editor_context.h"

#include "data/battle_info.h"
#include "shell/game_state.h"

int gEditOrg;
int gCreateUnit;
int gEditSide;
int gEditLevel;
int gEditCorps = NO_NOTHING, gEditDivision = NO_NOTHING, gEditBrigade = NO_NOTHING;
int gReleaseFocus;
int gCreateLeader;
int gEditLeader;
int gLeaderBranchSel;
int gLeaderPortraitSel;
int gEditorTool;
int gLastToolHex = NO_NOTHING;
int gToolHex;
int gVpOwnerChoice;
int gCurTerrMod;
MapDesc gSavedMapDesc;

// A scenario without a scale yet (a new map) is made at brigade scale.
int battle_scale()
{
    return gBattleInfo.level == 3 ? 3 : 2;
}
