// Computer against computer on the sample board battle: both sides planned
// and played by the computer, one order per step, to the end of the battle;
// the same seed gives the same battle, and no box is shown.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../board/board_fixture.h"
#include "ai/ai_board.h"
#include "ai/ai_groups_block.h"
#include "ai/ai_orders.h"
#include "ai/ai_turn.h"
#include "board/turn_sequence.h"
#include "data/data_paths.h"
#include "shell/random.h"
#include "platform/video/smacker.h"
#include "shell/config.h"
#include "shell/screen_buffers.h"
#include "shell/video.h"

namespace {

struct Shown {
    std::string caption, text;
};
std::vector<Shown> s_shown;

int record_any_box(const char *text, const char *caption, unsigned style)
{
    s_shown.push_back({caption ? caption : "", text ? text : ""});
    if ((style & 0xF) == MB_ABORTRETRYIGNORE)
        return IDIGNORE;
    return IDYES;
}

struct Outcome {
    uint64_t fingerprint = 0;
    int turn = 0, ended = 0, steps = 0, setups = 0, fights = 0, moved = 0, lost = 0, notices = 0;
    int clip_frames = 0;
};

// The clip player's clock: every frame is due at once.
unsigned s_clip_now;
unsigned clip_clock() { return s_clip_now += 40; }

class AiBoardBattle : public BoardTest {
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        strcpy(GamePath, "D:\\game\\");
        // The combat clips play in the clip window from the game folder.
        strcpy(CdRootPath, "D:\\game\\cd\\TARNWICK\\");
        strcpy(LanguageDir, "english\\");
        hInstance = GetModuleHandleA(nullptr);
        WNDCLASSA wc = {};
        wc.lpfnWndProc = video_wnd_proc;
        wc.hInstance = hInstance;
        wc.lpszClassName = "SmackerWinClass";
        RegisterClassA(&wc);
        gSmkClockHook = clip_clock;
        if (!gPortraitSheet) {
            gPortraitSheet = static_cast<uint8_t *>(calloc(640 * 480, 1));
            own_sheet = true;
        }
        static uint8_t parts[640 * 480], weapons[640 * 480], spare[640 * 480];
        if (!gScreenPartSheet)
            gScreenPartSheet = parts;
        if (!gWeaponPartSheet)
            gWeaponPartSheet = weapons;
        if (!gSpareScreenBuffer)
            gSpareScreenBuffer = spare;
    }
    void TearDown() override
    {
        gSmkClockHook = nullptr;
        NoVideos = 1;
        AutoPlay = 0;
        reset_ai_state();
        if (own_sheet) {
            free(gPortraitSheet);
            gPortraitSheet = nullptr;
        }
        BoardTest::TearDown();
    }
    bool own_sheet = false;

    static uint64_t fingerprint()
    {
        uint64_t h = 1469598103934665603ull;
        auto mix = [&](int32_t v) {
            h ^= (uint32_t)v;
            h *= 1099511628211ull;
        };
        for (int u = 0; u < NumOfUnitsOnBoard; u++) {
            const BoardUnitRecord &r = s_unit_data[u];
            for (int32_t v : {r.hexnum, (int32_t)r.men, (int32_t)r.status, (int32_t)r.morale, r.move_allowance,
                              (int32_t)r.health, (int32_t)r.organization, r.supply, (int32_t)r.formation})
                mix(v);
        }
        for (int side = 0; side < 2; side++)
            for (int t = 0; t < NUM_BATTLE_TALLIES; t++)
                mix(BoardBattleTallies[side][t]);
        mix(CurrentTurn);
        mix(gBattleEnded);
        return h;
    }

    Outcome play(uint32_t seed)
    {
        Outcome out;
        s_shown.clear();
        gMessageBoxHook = record_any_box;
        set_random_seed(seed);
        rt_srand(seed);
        reset_ai_state();
        GameType = 2;   // the computer plays both sides
        GameOptions.FOW = 1;
        GameOptions.LOS = 0;
        GameOptions.after_combat_report = 0;
        GameOptions.video_clips = 1;
        NoVideos = 0;
        int frames_at_start = gVideoFramesShown;
        GameOptions.eot_resupply[0] = GameOptions.eot_resupply[1] = 1;
        gArmyMoralePoints[0] = gArmyMoralePoints[1] = 500;
        gBattleEnded = 0;
        int setups = ai_setup_count;
        EXPECT_EQ(start_loaded_battle(VORTREL_GAME_DIR "/scenario/millbrk/data/millbrk.scn", 0), 1);
        EXPECT_EQ(AutoPlay, 1);
        // Spare officers for the leaders carried off.
        for (int side = 0; side < 2; side++)
            for (int i = 0; i < 6 && num_of_leaders_in_db < MAX_BOARD_LEADERS; i++) {
                BoardLeaderRecord &l = leader_db_info[num_of_leaders_in_db++];
                l = {};
                l.leader_id = 9000 + side * 10 + i;
                snprintf(l.name, sizeof l.name, "Spare %d-%d", side, i);
                l.side = (int8_t)side;
                l.corps_code = l.division_code = '*';
                l.rating_1 = l.rating_2 = l.rating_3 = 50;
                l.current_health = 99;
                l.successor_id = 0;
                l.replaced_id = -1;
            }
        // The menu notice of a battle started without a window is not the computer's.
        s_shown.clear();
        std::vector<int> start_hex(NumOfUnitsOnBoard);
        for (int u = 0; u < NumOfUnitsOnBoard; u++)
            start_hex[u] = s_unit_data[u].hexnum;
        const int kMaxSteps = 100000;
        for (out.steps = 0; out.steps < kMaxSteps && !gBattleEnded; out.steps++) {
            do_ai_turn();
            // Clips play in real windows: once the first combat's have
            // played, the rest of the battle goes without them.
            if (gVideoFramesShown > frames_at_start)
                GameOptions.video_clips = 0;
            if (!AutoPlay)
                break;
        }
        out.setups = ai_setup_count - setups;
        out.turn = CurrentTurn;
        out.ended = gBattleEnded;
        for (int side = 0; side < 2; side++)
            out.fights += BoardBattleTallies[side][0] + BoardBattleTallies[side][1];
        for (int u = 0; u < NumOfUnitsOnBoard; u++) {
            out.moved += (int)start_hex.size() > u && s_unit_data[u].hexnum != start_hex[u];
            out.lost += s_unit_data[u].move_allowance < 0;
        }
        out.fingerprint = fingerprint();
        out.clip_frames = gVideoFramesShown - frames_at_start;
        for (const Shown &b : s_shown) {
            if (b.caption == "A Message") {
                ADD_FAILURE() << "system box: " << b.text;
            } else {
                // Notices shown to the person watching in every game type;
                // the box seam answers them.
                out.notices++;
            }
        }
        return out;
    }
};

TEST_F(AiBoardBattle, TheComputerPlaysBothSidesToTheEndTwiceAlike)
{
    Outcome a = play(4242);
    EXPECT_TRUE(a.ended) << "stopped at turn " << a.turn << " after " << a.steps << " steps";
    EXPECT_EQ(a.turn, ScenarioData.last_turn);
    EXPECT_GE(a.setups, 2 * ScenarioData.last_turn);
    EXPECT_GT(a.moved, 0);
    EXPECT_GT(a.fights, 0);
    // The combats queued their clips by number and the clip window played them.
    EXPECT_GT(a.clip_frames, 0);
    std::printf("board battle: %d steps, %d plans, turn %d of %d, %s, units moved %d, men lost %d, units lost %d, %d notices, end state %016llx\n",
                a.steps, a.setups, a.turn, ScenarioData.last_turn, a.ended ? "ended" : "not ended", a.moved,
                a.fights, a.lost, a.notices, (unsigned long long)a.fingerprint);
    Outcome b = play(4242);
    EXPECT_EQ(a.fingerprint, b.fingerprint);
    EXPECT_EQ(a.steps, b.steps);
    EXPECT_EQ(a.turn, b.turn);
    EXPECT_EQ(a.clip_frames, b.clip_frames);
}

}  // namespace
