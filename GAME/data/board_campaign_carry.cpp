// The board model's campaign: carried tables, the end of a battle and the
// roster's reset between battles.
#include "data/board_campaign_carry.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/board_services.h"
#include "ai/ai_services.h"
#include "data/board_files.h"
#include "data/campaign_catalogue.h"
#include "data/kaz_init.h"
#include "data/save_state_block.h"
#include "shell/game_type.h"
#include "shell/game_state.h"
#include "shell/message_texts.h"
#include "shell/phases.h"
#include "shell/random.h"
#include "shell/sound.h"
#include "shell/video.h"
#include "TOLV/tolv_services.h"

// Side 0 or 1 once a winner is set; with any other value winning_side compares victory points
// instead.
int gBoardWinningSide = -1;
NextBattleIdleHook gNextBattleIdleHook;
char gRankTitles[NUM_RANK_TITLES][16];

namespace {

BoardUnitRecord *s_units;
// A count of -1 means no copy is held, while 0 is a held copy of an empty table.
int s_num_units = -1;
BoardLeaderRecord *s_leaders;
int s_num_leaders = -1;
BoardWeaponRecord *s_weapons;
int s_num_weapons = -1;

// Replaces the held copy with the first n records of the table; a negative n only frees it. The
// bytes are copied raw, so the record types must stay plain data.
template <typename T>
void keep_copy(T **copy, int *count, const T *table, int n)
{
    free(*copy);
    *copy = nullptr;
    *count = -1;
    if (n < 0)
        return;
    *copy = static_cast<T *>(malloc((size_t)(n > 0 ? n : 1) * sizeof(T)));
    // When memory runs out the count is still -1, so a restore reports that nothing was carried.
    if (!*copy)
        return;
    memcpy(*copy, table, (size_t)n * sizeof(T));
    *count = n;
}

// Scales a draw of 0 to 32767 down to 0 to 99; 16384 gives 50.
int draw_100() { return get_random() * 100 / 32768; }

int clamp99(int v) { return v < 0 ? 0 : v > 99 ? 99 : v; }

bool is_rank_title(const char *title)
{
    for (int i = 0; i < NUM_RANK_TITLES; i++)
        if (strcmp(title, gRankTitles[i]) == 0)
            return true;
    return false;
}

bool campaign_game_type() { return GameType >= 10 && GameType <= 15; }

// An explicitly set winner goes first. Otherwise side 1 needs strictly more victory points, so a
// tie goes to side 0.
int winning_side()
{
    if (gBoardWinningSide == 0 || gBoardWinningSide == 1)
        return gBoardWinningSide;
    // Victory points are the last of the battle tallies.
    return BoardBattleTallies[1][NUM_BATTLE_TALLIES - 1] > BoardBattleTallies[0][NUM_BATTLE_TALLIES - 1] ? 1 : 0;
}

}  // namespace

void carry_board_tables()
{
    // The counts are capped at the array sizes so that the copying never reads past a table.
    int units = NumOfUnitsOnBoard < MAX_UNITS_ON_BOARD ? NumOfUnitsOnBoard : MAX_UNITS_ON_BOARD;
    int leaders = num_of_leaders_in_db < MAX_BOARD_LEADERS ? num_of_leaders_in_db : MAX_BOARD_LEADERS;
    int weapons = num_of_weapons_in_db < MAX_BOARD_WEAPONS ? num_of_weapons_in_db : MAX_BOARD_WEAPONS;
    keep_copy(&s_units, &s_num_units, s_unit_data, units);
    keep_copy(&s_leaders, &s_num_leaders, leader_db_info, leaders);
    keep_copy(&s_weapons, &s_num_weapons, weapon_db_info, weapons);
}

void release_carried_board_tables()
{
    keep_copy(&s_units, &s_num_units, s_unit_data, -1);
    keep_copy(&s_leaders, &s_num_leaders, leader_db_info, -1);
    keep_copy(&s_weapons, &s_num_weapons, weapon_db_info, -1);
}

// Copies one held table back, 0 units, 1 leaders, 2 weapons, and returns its record count, or -1
// when none is held or the number is unknown. The copy stays held until it is released.
int restore_carried_board_tables(int which)
{
    switch (which) {
    case 0:
        if (s_num_units < 0)
            return -1;
        memcpy(s_unit_data, s_units, (size_t)s_num_units * sizeof(BoardUnitRecord));
        return s_num_units;
    case 1:
        if (s_num_leaders < 0)
            return -1;
        // Cleared first, so that leader slots past the carried count read as zero.
        memset(leader_db_info, 0, sizeof leader_db_info);
        memcpy(leader_db_info, s_leaders, (size_t)s_num_leaders * sizeof(BoardLeaderRecord));
        return s_num_leaders;
    case 2:
        if (s_num_weapons < 0)
            return -1;
        memset(weapon_db_info, 0, sizeof weapon_db_info);
        memcpy(weapon_db_info, s_weapons, (size_t)s_num_weapons * sizeof(BoardWeaponRecord));
        return s_num_weapons;
    default:
        return -1;
    }
}

void load_rank_titles()
{
    // Each title its own copy of the texts of resource ids 1 to 6, which
    // are positions 0 to 5 of the message table.
    for (int i = 0; i < NUM_RANK_TITLES; i++)
        snprintf(gRankTitles[i], sizeof gRankTitles[i], "%s", message_text(i));
}

// Turns each unit's combats into experience and leader ratings, then sets the leader's title and
// rolls his health. It changes the live tables, so it must run before they are carried.
void update_board_campaign_statistics()
{
    for (int x = 0; x < BOARD_COLS; x++)
        for (int y = 0; y < BOARD_ROWS; y++)
            world_map[x][y].num_units_stacked = 0;
    // The most points that experience, and each rating, can gain from one battle.
    int cap = CurrentTurn >= 30 ? 5 : 3;
    for (int u = 0; u < NumOfUnitsOnBoard && u < MAX_UNITS_ON_BOARD; u++) {
        BoardUnitRecord &unit = s_unit_data[u];
        int l = unit.leader;
        bool leader_ok = l >= 0 && l < num_of_leaders_in_db && l < MAX_BOARD_LEADERS;
        BoardLeaderRecord *ldr = leader_ok ? &leader_db_info[l] : nullptr;
        int exp_growth = 0, growth[3] = {0, 0, 0};
        for (int t = 0; t < unit.combats; t++) {
            int r = draw_100();
            // Growth slows as experience rises: at 40 the draws 40 to 99 add a point, at 90 only
            // 90 to 99 do.
            if (unit.experience <= r && exp_growth < cap) {
                unit.experience = (int8_t)clamp99(unit.experience + 1);
                exp_growth++;
            }
            if (!ldr)
                continue;
            int8_t *ratings[3] = {&ldr->rating_3, &ldr->rating_1, &ldr->rating_2};
            for (int k = 0; k < 3; k++) {
                r = draw_100();
                // A draw of 1 or 2 costs that many points and does not count against the cap. A
                // rating may dip below zero here; it is brought back into 0 to 99 after the loop.
                if (r == 1 || r == 2)
                    *ratings[k] = (int8_t)(*ratings[k] - r);
                else if (r >= *ratings[k] && growth[k] < cap) {
                    *ratings[k] = (int8_t)(*ratings[k] + 1);
                    growth[k]++;
                }
            }
        }
        if (!ldr)
            continue;
        ldr->rating_1 = (int8_t)clamp99(ldr->rating_1);
        ldr->rating_2 = (int8_t)clamp99(ldr->rating_2);
        ldr->rating_3 = (int8_t)clamp99(ldr->rating_3);
        // Only a leader who holds one of the six standard titles is retitled; corps commanders and
        // special titles are left alone.
        if (ldr->corps_commander == 0 && is_rank_title(ldr->rank_title)) {
            const char *title = nullptr;
            switch (unit.kind) {
            case 0: title = gRankTitles[0]; break;
            case 1: title = gRankTitles[2]; break;
            // For kind 2 the strength decides: 450 men give title 2, 449 give title 4.
            case 2: title = unit.men >= 450 ? gRankTitles[2] : gRankTitles[4]; break;
            case 3: title = gRankTitles[4]; break;
            default: break;
            }
            if (title)
                snprintf(ldr->rank_title, sizeof ldr->rank_title, "%s", title);
        }
        // A leader lost with his unit is marked for replacement and gets no health roll.
        if (unit.leader_lost == -1) {
            ldr->needs_replacement = 1;
            continue;
        }
        int h = ldr->current_health;
        // At 95 or more the health is kept as it is, without a roll.
        if (h >= 95) {
            ldr->after_battle_health = ldr->current_health;
            continue;
        }
        // With health 60, draws 0 to 59 let him recover, 60 to 80 give -1 and 81 to 99 give -2.
        int r = draw_100();
        if (r < h) {
            int v = h + draw_100();
            // The new health is stored negated: 60 with a second draw of 30 becomes -90, and the
            // sum stops at 99.
            ldr->current_health = (int8_t)(-(v > 99 ? 99 : v));
            ldr->needs_replacement = 0;
        } else if (r <= h + 20) {
            ldr->current_health = -1;
            ldr->needs_replacement = 1;
        } else {
            ldr->current_health = -2;
            ldr->needs_replacement = 1;
        }
        ldr->after_battle_health = ldr->current_health;
        // A corps commander who died or retired gets his successor in waiting.
        if (ldr->current_health == -1 || ldr->current_health == -2)
            select_a_corp_commander_in_waiting(l);
    }
}

// Takes the first number from 0 whose file is not found. When all up to 9998 exist, the last name
// is used again.
void board_campaign_save_name(char *out, int size)
{
    for (int n = 0; n <= 9998; n++) {
        snprintf(out, size, "common\\savegame\\camp%04d.sav", n);
        if (GetFileAttributesA(out) == INVALID_FILE_ATTRIBUTES)
            return;
    }
    snprintf(out, size, "common\\savegame\\camp%04d.sav", 9998);
}

int save_board_campaign_game()
{
    char name[64];
    board_campaign_save_name(name, sizeof name);
    int phase = CurrentPhase;
    // The phase reads as battle result only while the game is saved, and is put back whether or
    // not the save worked.
    CurrentPhase = PHASE_BOARD_BATTLE_RESULT;
    int ok = save_board_game(name);
    CurrentPhase = phase;
    return ok;
}

void end_campaign_battle()
{
    CurrentPlayer = 0;
    AutoPlay = 0;
    set_menu_bar(0, -1);
    if (campaign_game_type()) {
        load_rank_titles();
        // The order matters: the statistics change the live tables and the battle number moves on
        // before the tables are copied and the game is saved, so the copies hold the grown values.
        update_board_campaign_statistics();
        CurrentBattleOfCampaign++;
        carry_board_tables();
        save_board_campaign_game();
    }
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    bool won = winning_side() == LocalSide;
    const char *video = LocalSide == 1 ? (won ? "winu.smk" : "loseu.smk") : (won ? "winc.smk" : "losec.smk");
    play_video_file(video, 0, 1);
    if (GameType == 10 || GameType == 13)
        CurrentPlayer = 0;
    else if (GameType == 11)
        CurrentPlayer = 1;
    change_phase(PHASE_BOARD_BATTLE_RESULT);
}

void reset_board_units_between_battles(int)
{
    free_ai_groups();
    reset_ai_state();
    // Clears one status bit in every slot of the table, not just those of units in play.
    for (int u = 0; u < MAX_UNITS_ON_BOARD; u++)
        s_unit_data[u].status &= ~4096u;
}

// Shows the next battle's description, waits for its button while messages are still served, then
// loads the scenario. Returns the loader's result, or 0 when the program is quitting or there is
// no path.
int start_next_campaign_battle()
{
    char *path = get_battle_data_path(1, CampaignNum, SelectedBattle, CurrentBattleOfCampaign);
    // The description page's button releases the wait.
    gModemDescDone = 0;
    // Both flags are set before the phase change, so a release left from an earlier wait cannot
    // end this one.
    gModemDescWait = 1;
    change_phase(PHASE_NEXT_BOARD_BATTLE);
    bool quit = false;
    MSG msg;
    while (!gModemDescDone) {
        music_refill();
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                // The main loop ends the program on it.
                PostQuitMessage((int)msg.wParam);
                quit = true;
                break;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
            // Waiting messages are all handled before any idle work is done.
            continue;
        }
        // Without a hook the loop sleeps until the next message instead of spinning.
        detect_edge_scroll();
        if (gNextBattleIdleHook)
            gNextBattleIdleHook();
        else
            WaitMessage();
    }
    gModemDescWait = 0;
    gModemDescDone = 0;
    int loaded = 0;
    if (!quit && path)
        loaded = load_scenario_file(path, 0, 1);
    // The path belongs to this function, and a null one may be freed too.
    free(path);
    // Released only after the load, and also when it failed or was skipped; from here a restore
    // returns -1.
    release_carried_board_tables();
    return loaded;
}
