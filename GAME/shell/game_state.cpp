/*
 * Gives the shared game state its storage; it starts at zero or null, except HexWorldMode at 1 and
 * the unit and hex indexes at NO_NOTHING.
 */
#include "shell/game_state.h"

GameOptionsRecord GameOptions;

int CurrentPhase;
int CurrentPlayer;
int CurrentPart;
int CurrentTurn;
int CurrentUnit = NO_NOTHING;
int EnemyUnit = NO_NOTHING;
int CurrentUnitHex = NO_NOTHING;
int EnemyUnitHex = NO_NOTHING;
int AutoPlay;
int GameType;
int HexWorldMode = 1;
int gEditMode;
int HumanSide;
int LoadingGame;
int CampaignGame;
int CampaignBattleNum;
int gVictoryLevel;
int gPendingMoraleCost;
int gBattleEnded;
int gSaveContinuesToResult;
int ShuttingDown;

HWND TopLevelWindow;
HWND hwndMain;
HINSTANCE hInstance;
