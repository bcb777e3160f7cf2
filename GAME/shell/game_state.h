// Game state shared by most modules: the phase, the side to move, the
// current unit and hexes, who plays, the battle model in use, the options.
#pragma once
#include <cstdint>

#include <windows.h>

// No index, no id, no hex.
constexpr int NO_NOTHING = 99999;

// Phase numbers.
constexpr int PHASE_BATTLE_FIRST_HALF = 928;
constexpr int PHASE_BATTLE_SECOND_HALF = 929;
constexpr int PHASE_TITLE = 982;
constexpr int PHASE_END_OF_CAMPAIGN = 987;

// The 31 option bytes kept in "flags.cfg" and in saved games.
struct GameOptionsRecord {
    uint8_t eot_resupply[2];   // 0-1: first side (Confederate), second (Union)
    uint8_t scroll_delay;      // 2
    uint8_t move_delay;        // 3
    uint8_t reserved4[4];      // 4-7
    uint8_t play_level;        // 8: 0 Beginner, 1 Intermediate, 2 Advanced
    uint8_t LOF;               // 9
    uint8_t LOS;               // 10
    uint8_t FOW;               // 11
    uint8_t after_combat_report; // 12
    uint8_t reserved13;        // 13
    uint8_t time_limit;        // 14
    uint8_t turn_separators;   // 15
    uint8_t reserved16;        // 16
    uint8_t animate_moves;     // 17
    uint8_t music;             // 18
    uint8_t sound_effects;     // 19
    uint8_t music_mode;        // 20
    uint8_t auto_select;       // 21
    uint8_t anim_step;         // 22
    uint8_t speech;            // 23
    uint8_t range_grayout;     // 24
    uint8_t video_clips;       // 25
    uint8_t reserved26[2];     // 26-27
    uint8_t auto_resolution;   // 28
    uint8_t grid;              // 29
    uint8_t labels_overlay;    // 30
};
static_assert(sizeof(GameOptionsRecord) == 31, "flags.cfg holds 31 bytes");

extern GameOptionsRecord GameOptions;
// The option bytes by position (bytes 0 to 30).
inline uint8_t *game_option_bytes() { return reinterpret_cast<uint8_t *>(&GameOptions); }

extern int CurrentPhase;
extern int CurrentPlayer;      // the side to move: 0 Confederate, 1 Union
extern int CurrentPart;        // 0 first half of the turn (928), 1 second (929)
extern int CurrentTurn;
extern int CurrentUnit;
extern int EnemyUnit;
extern int CurrentUnitHex;
extern int EnemyUnitHex;
extern int AutoPlay;           // the computer plays the side to move
extern int GameType;           // who plays which side, campaign or not
extern int HexWorldMode;       // 1 hex-world model, 0 board model
extern int gEditMode;
extern int HumanSide;
extern int LoadingGame;
extern int CampaignGame;
extern int CampaignBattleNum;
extern int gVictoryLevel;
// The morale and victory-point pairs of the battle information.
extern int (&gArmyMoralePoints)[2];
extern int (&gVictoryPoints)[2];
extern int gPendingMoraleCost;
extern int gBattleEnded;
// Set at the end of a campaign battle: the Save command then goes on to the
// battle result, which clears it.
extern int gSaveContinuesToResult;
extern int ShuttingDown;

extern HWND TopLevelWindow;
extern HWND hwndMain;          // the map window
extern HINSTANCE hInstance;
