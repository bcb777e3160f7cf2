// Move areas, lines of sight and spotting on the large sample battle
// (greymoor, loaded from the laid-out game folder D:\game\). Prints the
// time of each kind of operation; without the battle it says so and fails.
// Run by scripts/bench.
#include "bench_game.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <windows.h>

#include "data/data_paths.h"
#include "data/scenario_loading.h"
#include "data/text_tables.h"
#include "rules/line_of_sight.h"
#include "rules/move_area.h"
#include "rules/spotting.h"
#include "rules/rules_fixture.h"
#include "shell/config.h"
#include "shell/errors.h"
#include "shell/random.h"

// Times movement and sight rules on one loaded battle, using a performance counter read in
// milliseconds. main() enters a private copy of the game folder, has load_sample_battle() fill the
// global tables, and gathers the units that stand on the map. Five stages then run in a row, each
// between two clock readings, with the end of one serving as the start of the next. The options
// start cleared, and the sight and spotting stages switch on the ones they need just before they
// run.
static double now_ms()
{
    LARGE_INTEGER f, t;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&t);
    return 1000.0 * (double)t.QuadPart / (double)f.QuadPart;
}

static int boxes;

// Answers message boxes with IDIGNORE so the run is not held up, and prints the text of the first
// five only.
static int count_box(const char *text, const char *, unsigned)
{
    if (boxes++ < 5)
        std::fprintf(stderr, "box: %s\n", text);
    return IDIGNORE;
}

static void no_end_phase(int) {}

// The sample battle from the game folder; false when it is not there.
static bool load_sample_battle(const std::string &game)
{
    // An empty folder name means the battle was not found or could not be copied, so nothing is
    // loaded.
    if (game.empty())
        return false;
    // Both hooks must be in place before the load, which may call them.
    gMessageBoxHook = count_box;
    gLoadEndPhaseHook = no_end_phase;
    load_text_tables();
    GameType = 6;
    load_scenario("greymoor.nsc");
    // Clears whatever options the load left, so the stages do not depend on the player's
    // configuration.
    memset(&GameOptions, 0, sizeof GameOptions);
    AutoPlay = 0;
    // A load that yields no units counts as a failure too.
    return gNumUnits > 0;
}

int main()
{
    // The units on the map; reinforcements have no hex to measure from.
    std::vector<int> on_map;
    std::string source = bench_source_game();
    std::string game;
    // Without the file, game stays empty, and the load below reports that case and a failed copy
    // in the same way.
    if (bench_file_exists(source + "scenario\\greymoor.nsc"))
        game = bench_enter_private_game(source, "move_los_bench");
    if (!load_sample_battle(game)) {
        std::fprintf(stderr, "move_los_bench: no sample battle %sscenario\\greymoor.nsc with units "
                             "(scripts/bench lays out the game folder and runs this)\n",
                     source.c_str());
        return 1;
    }
    for (int u = 0; u < gNumUnits; u++)
        if (gUnitDataTable[u].arrival_turn == 0 && gUnitDataTable[u].hexnum >= 0 &&
            gUnitDataTable[u].hexnum <= 9999)
            on_map.push_back(u);
    std::printf("battle: greymoor.nsc, %dx%d map, %d units (%d on the map), %d boxes\n", gMapDesc.xsize,
                gMapDesc.ysize, gNumUnits, (int)on_map.size(), boxes);
    // A fixed seed gives the same sequence of hexes in each run, which keeps the times comparable.
    rt_srand(2026);
    const int n = (int)on_map.size();
    // n is the divisor in the index sums below, so it must not be zero.
    if (n == 0) {
        std::fprintf(stderr, "move_los_bench: greymoor.nsc has no unit on the map\n");
        return 1;
    }

    double t0 = now_ms();
    const int areas = 1200;
    for (int i = 0; i < areas; i++)
        update_move_area(on_map[i % n], 0, -1, 0, 0);
    double t1 = now_ms();
    std::printf("move area (own points):      %8.3f ms each over %d units (goal 0.1 ms)\n", (t1 - t0) / areas, areas);

    const int long_areas = 40;
    // Steps through the list 29 units at a time to spread few floods over many units. With 300
    // units, i = 1, 2, 11 picks entries 29, 58 and 19.
    for (int i = 0; i < long_areas; i++)
        update_move_area(on_map[i * 29 % n], 0, 1000, 0, 1);
    double t2 = now_ms();
    std::printf("move area (retreat, 1000):   %8.3f ms each over %d floods\n", (t2 - t1) / long_areas, long_areas);

    GameOptions.LOS = 1;
    const int lines = 200000;
    int clear = 0;
    for (int i = 0; i < lines; i++) {
        int u = on_map[i % n];
        int x = gUnitDataTable[u].hexnum / 100, y = gUnitDataTable[u].hexnum % 100;
        // Moves each coordinate by -8 to 8. From hex 503, which is x 5, y 3, an x offset of -8
        // gives -3, and the limits below bring it back to 0.
        int tx = x + rt_rand() % 17 - 8, ty = y + rt_rand() % 17 - 8;
        if (tx < 0) tx = 0;
        if (ty < 0) ty = 0;
        if (tx > 98) tx = 98;
        if (ty > 98) ty = 98;
        clear += has_los(u, tx * 100 + ty);
    }
    double t3 = now_ms();
    // The factor 1000 turns milliseconds into microseconds: 100 ms over 200000 lines is 0.5 us
    // each.
    std::printf("line of sight (range 8):     %8.3f us each over %d lines (%d clear)\n",
                1000.0 * (t3 - t2) / lines, lines, clear);

    const int long_lines = 20000;
    for (int i = 0; i < long_lines; i++) {
        // Both ends are drawn from the whole map grid, x from 0 to 98 and y from 1 to 97, and
        // packed as x * 100 + y.
        int a = (rt_rand() % 99) * 100 + 1 + rt_rand() % 97, b = (rt_rand() % 99) * 100 + 1 + rt_rand() % 97;
        // The time for one line covers both calls, which get the same two ends, first packed and
        // then as separate coordinates.
        build_los_hex_line(a, b, 0);
        los_clear(a / 100, a % 100, b / 100, b % 100);
    }
    double t4 = now_ms();
    std::printf("line of sight (any length):  %8.3f us each over %d lines\n", 1000.0 * (t4 - t3) / long_lines,
                long_lines);

    GameOptions.FOW = 1;
    const int rounds = 5;
    for (int i = 0; i < rounds; i++)
        update_all_spotting();
    double t5 = now_ms();
    std::printf("spotting, both sides:        %8.3f ms each over %d rounds\n", (t5 - t4) / rounds, rounds);
    return 0;
}
