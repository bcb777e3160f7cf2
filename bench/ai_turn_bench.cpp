// The computer opponent on the large sample battle (greymoor, loaded from
// the laid-out game folder D:\game\): the time of one phase's planning and
// the longest single idle step of its turn, over several phases with the
// computer playing both sides. Without the battle it says so and fails.
// Run by scripts/bench.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <windows.h>

#include "bench_game.h"

#include "TOLV/program.h"
#include "ai/ai_board.h"
#include "ai/ai_groups_block.h"
#include "ai/ai_orders.h"
#include "ai/ai_turn.h"
#include "board/board_tables.h"
#include "board/turn_sequence.h"
#include "data/data_paths.h"
#include "data/save_sets.h"
#include "data/scenario_loading.h"
#include "data/text_tables.h"
#include "data/unit_tables.h"
#include "data/world_grid.h"
#include "rules/formula_lookups.h"
#include "rules/end_of_phase.h"
#include "rules/order_bus.h"
#include "shell/config.h"
#include "shell/errors.h"
#include "shell/game_state.h"
#include "shell/random.h"
#include "shell/screen_buffers.h"

static double now_ms()
{
    LARGE_INTEGER f, t;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&t);
    return 1000.0 * (double)t.QuadPart / (double)f.QuadPart;
}

static int boxes;

static int count_box(const char *text, const char *, unsigned)
{
    if (boxes++ < 5)
        std::fprintf(stderr, "box: %s\n", text);
    return IDYES;
}

static void no_end_phase(int) {}

// The end of a phase, step by step: the time from each step's mark to the
// next one (the last step runs to the end of the idle step).
struct StepTime {
    const char *name;
    double ms;
};
static StepTime s_steps[32];
static int s_num_steps;
static double s_step_start;

static void mark_step(const char *name)
{
    double t = now_ms();
    if (s_num_steps > 0)
        s_steps[s_num_steps - 1].ms += t - s_step_start;
    s_step_start = t;
    for (int i = 0; i < s_num_steps; i++)
        if (!strcmp(s_steps[i].name, name)) {
            // A step seen again (a pass): its time adds up under one name.
            StepTime again = s_steps[i];
            for (int j = i; j + 1 < s_num_steps; j++)
                s_steps[j] = s_steps[j + 1];
            s_steps[s_num_steps - 1] = again;
            return;
        }
    if (s_num_steps < 32)
        s_steps[s_num_steps++] = {name, 0};
}

static uint32_t s_clock = 1000;
static uint32_t bench_clock() { return s_clock += 37; }

// The pauses of a fight (smoke, the beat after a combat) pass at once: the
// figures are the computer's own work.
static DWORD s_tick;
static DWORD bench_tick() { return s_tick += 100; }

static bool load_sample_battle()
{
    gMessageBoxHook = count_box;
    gLoadEndPhaseHook = no_end_phase;
    gOrderClockHook = bench_clock;
    gTickHook = bench_tick;
    load_text_tables();
    GameType = 2;
    HexWorldMode = 1;
    CurrentPhase = PHASE_BATTLE_FIRST_HALF;
    reset_ai_state();
    load_scenario("greymoor.nsc");
    memset(&GameOptions, 0, sizeof GameOptions);
    AutoPlay = 1;
    return gNumUnits > 0;
}

// The battle's first phase: the loader's end of phase is left out here, so
// the units' points are given as a phase start gives them.
static void refill_points()
{
    for (int u = 0; u < gNumUnits; u++) {
        UnitDataRecord &r = gUnitDataTable[u];
        int t = r.unittype_addr;
        if (r.side == CurrentPlayer && gUnitTypeTable && t >= 0 && t < gNumUnitTypes)
            r.move_points = gUnitTypeTable[t].move_allowance;
    }
}

// The sample board battle (millbrk) played by the computer on both sides:
// the planning of a half-turn, the longest step carrying an order, and the
// end of a half-turn (the board's end of turn with the next side's plan).
static void board_figures(const std::string &game)
{
    std::string path = game + "scenario\\millbrk\\data\\millbrk.scn";
    if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
        std::printf("board: no sample board battle %s\n", path.c_str());
        return;
    }
    // The battle screen's sheets that the start of a battle reloads (no
    // screen here).
    static uint8_t portraits[640 * 480], parts[640 * 480], weapons[640 * 480], spare[640 * 480];
    if (!gPortraitSheet)
        gPortraitSheet = portraits;
    if (!gScreenPartSheet)
        gScreenPartSheet = parts;
    if (!gWeaponPartSheet)
        gWeaponPartSheet = weapons;
    if (!gSpareScreenBuffer)
        gSpareScreenBuffer = spare;
    HexWorldMode = 0;
    GameType = 2;
    memset(&GameOptions, 0, sizeof GameOptions);
    gBattleEnded = 0;
    reset_ai_state();
    if (!start_loaded_battle(path.c_str(), 0)) {
        std::printf("board: the sample board battle did not start\n");
        return;
    }
    // Spare officers for the leaders carried off.
    for (int side = 0; side < 2; side++)
        for (int i = 0; i < 6 && num_of_leaders_in_db < MAX_BOARD_LEADERS; i++) {
            BoardLeaderRecord &l = leader_db_info[num_of_leaders_in_db++];
            l = {};
            l.leader_id = 9000 + side * 10 + i;
            l.side = (int8_t)side;
            l.corps_code = l.division_code = '*';
            l.rating_1 = l.rating_2 = l.rating_3 = 50;
            l.current_health = 99;
            l.replaced_id = -1;
        }
    // The first half-turn's plan once more, timed alone.
    double p0 = now_ms();
    setup_ai_turn_board();
    double plan = now_ms() - p0;
    int orders = num_of_ai_orders;
    double worst_step = 0, worst_end = 0;
    int worst_code = 0;
    long steps = 0;
    for (; steps < 100000 && !gBattleEnded && AutoPlay; steps++) {
        int code = current_ai_order_num >= 0 && current_ai_order_num < num_of_ai_orders
                       ? ai_orders[current_ai_order_num].order
                       : 0;
        double s0 = now_ms();
        do_ai_turn();
        double s = now_ms() - s0;
        if (code == AI_ORD_END_TURN) {
            if (s > worst_end)
                worst_end = s;
        } else if (s > worst_step) {
            worst_step = s;
            worst_code = code;
        }
    }
    std::printf("board: millbrk, %d units, %d turns: planning of a half-turn %7.3f ms (%d orders); longest order "
                "step %7.3f ms (order %d) over %ld steps; end of a half-turn with the next plan %7.3f ms longest; "
                "%s\n",
                NumOfUnitsOnBoard, ScenarioData.last_turn, plan, orders, worst_step, worst_code, steps, worst_end,
                gBattleEnded ? "battle ended" : "battle not ended");
    HexWorldMode = 1;
}

int main(int argc, char **argv)
{
    std::string source = bench_source_game();
    std::string game;
    if (bench_file_exists(source + "scenario\\greymoor.nsc"))
        game = bench_enter_private_game(source, "ai_turn_bench");
    if (game.empty() || !load_sample_battle()) {
        std::fprintf(stderr, "ai_turn_bench: no sample battle %sscenario\\greymoor.nsc with units "
                             "(scripts/bench lays out the game folder and runs this)\n",
                     source.c_str());
        return 1;
    }
    // The game's windows exist long before its first order; here the window
    // system starts before anything is timed, not in the first order's step.
    POINT cursor;
    GetCursorPos(&cursor);
    WindowFromPoint(cursor);
    int phases = argc > 1 ? atoi(argv[1]) : 20;
    if (phases < 1)
        phases = 20;
    rt_srand(2026);
    gEndPhaseStepHook = mark_step;
    // As the game makes them: the autosave's files written on their own thread.
    gAutosaveOnItsOwnThread = 1;
    std::printf("battle: greymoor.nsc, %dx%d map, %d units\n", gMapDesc.xsize, gMapDesc.ysize, gNumUnits);
    double worst_plan = 0, sum_plan = 0, worst_step = 0, worst_end = 0;
    long steps = 0;
    int plans = 0;
    refill_points();
    AutoPlay = 1;
    for (int p = 0; p < phases; p++) {
        int key = CurrentTurn * 2 + CurrentPart;
        double plan = 0, phase_worst = 0, phase_end = 0;
        int phase_steps = 0, worst_code = 0, worst_class = 0, orders = 0;
        StepTime end_step_times[32];
        int end_steps = 0;
        while (CurrentTurn * 2 + CurrentPart == key && phase_steps < 20000 &&
               (CurrentPhase == PHASE_BATTLE_FIRST_HALF || CurrentPhase == PHASE_BATTLE_SECOND_HALF)) {
            int code = 0, cls = 0;
            if (current_ai_order_num >= 0 && current_ai_order_num < num_of_ai_orders) {
                const AiOrderRecord &o = ai_orders[current_ai_order_num];
                code = o.order;
                cls = o.unit_num >= 0 && o.unit_num < gNumUnits ? unit_class_of(o.unit_num) : 0;
            }
            int setups = ai_setup_count;
            s_num_steps = 0;
            double s0 = now_ms();
            mark_step("before the first step");
            do_ai_turn();
            dispatch_orders();
            double s = now_ms() - s0;
            if (s_num_steps > 0)
                s_steps[s_num_steps - 1].ms += s0 + s - s_step_start;
            phase_steps++;
            if (ai_setup_count != setups) {
                // The step that planned the phase.
                plan = s;
                orders = num_of_ai_orders;
                continue;
            }
            if (code == 73) {
                // The end of the phase: the rules' end_phase runs in it.
                if (s > phase_end) {
                    phase_end = s;
                    end_steps = s_num_steps;
                    memcpy(end_step_times, s_steps, sizeof s_steps);
                }
                continue;
            }
            if (s > phase_worst) {
                phase_worst = s;
                worst_code = code;
                worst_class = cls;
            }
        }
        std::printf("phase %d (turn %d, side %d): planning %8.3f ms, %4d orders, %5d steps, longest order step "
                    "%7.3f ms (order %d, unit class %d), end of phase %8.3f ms\n",
                    p + 1, key / 2, key % 2, plan, orders, phase_steps, phase_worst, worst_code, worst_class,
                    phase_end);
        if (end_steps > 0) {
            std::printf("    end of phase by step:");
            for (int i = 0; i < end_steps; i++)
                std::printf(" %s %.1f;", end_step_times[i].name, end_step_times[i].ms);
            std::printf(" (ms)\n");
        }
        if (plan > 0) {
            sum_plan += plan;
            plans++;
        }
        if (plan > worst_plan)
            worst_plan = plan;
        if (phase_worst > worst_step)
            worst_step = phase_worst;
        if (phase_end > worst_end)
            worst_end = phase_end;
        steps += phase_steps;
        if (CurrentPhase != PHASE_BATTLE_FIRST_HALF && CurrentPhase != PHASE_BATTLE_SECOND_HALF)
            break;
    }
    std::printf("planning: %8.3f ms mean, %8.3f ms longest (goal 100 ms)\n", plans ? sum_plan / plans : 0.0,
                worst_plan);
    std::printf("idle step carrying an order: %8.3f ms longest over %ld steps (goal 16 ms); %d boxes\n", worst_step,
                steps, boxes);
    std::printf("end of a phase (the rules' end_phase, in one step): %8.3f ms longest (goal 30 ms, flat over the "
                "battle)\n",
                worst_end);
    finish_recent_game_save();
    gAutosaveOnItsOwnThread = 0;
    // The autosave alone, all of it on the game's thread.
    double best_save = 1e30;
    for (int r = 0; r < 5; r++) {
        double a = now_ms();
        save_recent_game();
        double t = now_ms() - a;
        best_save = t < best_save ? t : best_save;
    }
    std::printf("the autosave alone, written whole on the game's thread: %8.3f ms best of 5\n", best_save);
    board_figures(game);
    return 0;
}
