// Load time of the sample battles from a copy of the laid-out game folder
// (D:\game\).
// Run from the build folder: scripts/wine-run bench/scenario_load_bench.exe [rounds]
#include "bench_game.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include <windows.h>

#include "data/data_paths.h"
#include "data/scenario_loading.h"
#include "data/text_tables.h"
#include "data/unit_tables.h"
#include "shell/config.h"
#include "shell/errors.h"
#include "shell/game_state.h"

namespace {

int boxes;

// Only the first five texts are printed, since boxes is compared before it is raised (values 0 to
// 4), but every call is counted for the total at the end. IDIGNORE is the answer given back, so no
// user is needed.
int count_box(const char *text, const char *, unsigned)
{
    if (boxes++ < 5)
        fprintf(stderr, "box: %s\n", text);
    return IDIGNORE;
}

void no_end_phase(int) {}

double now_ms()
{
    // The tick count has no useful zero, so only the difference of two calls means anything. At
    // 10,000,000 ticks a second, 25,000 ticks come out as 2.5 ms.
    LARGE_INTEGER f, c;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&c);
    return 1000.0 * (double)c.QuadPart / (double)f.QuadPart;
}

}  // namespace

int main(int argc, char **argv)
{
    int rounds = argc > 1 ? atoi(argv[1]) : 5;
    // atoi gives 0 for text that is no number; at least one round keeps the mean from dividing by
    // zero.
    if (rounds < 1)
        rounds = 1;
    gMessageBoxHook = count_box;
    gLoadEndPhaseHook = no_end_phase;
    std::string game = bench_source_game();
    const char *const battles[] = {"ashford.nsc", "greymoor.nsc"};
    // Both battles are looked up before anything is loaded, so a missing one ends the run with 1
    // and no partial results.
    for (const char *battle : battles) {
        std::string path = game + "scenario\\" + battle;
        if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
            fprintf(stderr, "scenario_load_bench: no sample battle %s (scripts/bench lays out the game "
                            "folder and runs this)\n",
                    path.c_str());
            return 1;
        }
    }
    if (bench_enter_private_game(game, "scenario_load_bench").empty())
        return 1;
    load_text_tables();
    for (const char *battle : battles) {
        // The huge start value makes the first round's time the best so far.
        double best = 1e30, total = 0;
        for (int r = 0; r < rounds; r++) {
            // Set again before each load, and outside the timed span.
            GameType = 6;
            double t0 = now_ms();
            load_scenario(battle);
            double t = now_ms() - t0;
            total += t;
            if (t < best)
                best = t;
        }
        printf("%-14s units %5d orgs %5d leaders %5d  load ms: best %8.1f  mean %8.1f  (%d rounds; goal 100 ms)\n", battle,
               gNumUnits, gNumOrgs, gNumLeaders, best, total / rounds, rounds);
    }
    printf("boxes shown: %d\n", boxes);
    return 0;
}
