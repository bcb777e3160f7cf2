// Save and load time of a save set of the large sample battle (greymoor),
// in the benchmark's own copy of the laid-out game folder.
// Run from the build folder: scripts/wine-run bench/save_set_bench.exe [rounds]
#include "bench_game.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include <windows.h>

#include "data/data_paths.h"
#include "data/save_sets.h"
#include "data/scenario_loading.h"
#include "data/text_tables.h"
#include "data/unit_tables.h"
#include "data/world_grid.h"
#include "shell/config.h"
#include "shell/errors.h"
#include "shell/game_state.h"

namespace {

// Raised by count_box() and printed at the end, so a run in which the game complained can be told
// from a quiet one.
int boxes;

// Lets a run without a user continue past a message box. Only the first five texts are printed,
// which keeps a fault repeated in each round from flooding the output.
int count_box(const char *text, const char *, unsigned)
{
    if (boxes++ < 5)
        fprintf(stderr, "box: %s\n", text);
    return IDIGNORE;
}

// Used for the scenario load only; main() clears the hook before the save and load rounds.
void no_end_phase(int) {}

// Counter ticks divided by ticks per second, times 1000. The start point is arbitrary, so callers
// subtract two readings.
double now_ms()
{
    LARGE_INTEGER f, c;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&c);
    return 1000.0 * (double)c.QuadPart / (double)f.QuadPart;
}

// Gives 0 for a file that cannot be found, so such a member adds nothing to the sum. Only the low
// 32 bits of the size are used.
long file_size(const char *path)
{
    WIN32_FILE_ATTRIBUTE_DATA a;
    return GetFileAttributesExA(path, GetFileExInfoStandard, &a) ? (long)a.nFileSizeLow : 0;
}

}  // namespace

// Loads the battle once, then saves and reloads it in each round so that every load reads the set
// just written. After the whole set, each kind of member is written and read alone through a
// temporary file, which shows where the time goes. Returns 1 if the battle or its private copy is
// not available.
int main(int argc, char **argv)
{
    int rounds = argc > 1 ? atoi(argv[1]) : 5;
    // Text that is not a number comes out of atoi as 0. At least one round is needed for the
    // means.
    if (rounds < 1)
        rounds = 1;
    gMessageBoxHook = count_box;
    gLoadEndPhaseHook = no_end_phase;
    std::string source = bench_source_game();
    if (!bench_file_exists(source + "scenario\\greymoor.nsc")) {
        fprintf(stderr, "save_set_bench: no sample battle %sscenario\\greymoor.nsc (scripts/bench lays out the "
                        "game folder and runs this)\n",
                source.c_str());
        return 1;
    }
    std::string game = bench_enter_private_game(source, "save_set_bench");
    if (game.empty())
        return 1;
    // SaveGamePath points into the private copy only after the copy has been entered. A folder
    // that exists already is no problem, so the result is not checked.
    CreateDirectoryA(SaveGamePath, nullptr);
    load_text_tables();
    GameType = 6;
    load_scenario("greymoor.nsc");
    // From here the clock turns as in a game: a load ends the half-turn
    // before the saved one.
    gLoadEndPhaseHook = nullptr;
    // Gives the clock a definite position for the first save to record.
    CurrentPhase = PHASE_BATTLE_FIRST_HALF;
    CurrentTurn = 1;
    CurrentPart = 0;
    std::printf("battle: greymoor.nsc, %d units, %d organisations, %d leaders, %dx%d map\n", gNumUnits, gNumOrgs,
                gNumLeaders, gMapDesc.xsize, gMapDesc.ysize);
    std::string set = std::string(SaveGamePath) + "bench.sav";
    const char *name = set.c_str();
    // The best times start far above any real one, so the first round replaces them.
    double save_best = 1e30, save_total = 0, load_best = 1e30, load_total = 0;
    for (int r = 0; r < rounds; r++) {
        double t0 = now_ms();
        int rc = save_game_set(name);
        double t1 = now_ms();
        load_game_set(name);
        double t2 = now_ms();
        // Checked after the last clock reading, so printing the message is not part of either
        // time.
        if (rc != 0)
            std::printf("round %d: the save failed\n", r + 1);
        save_best = t1 - t0 < save_best ? t1 - t0 : save_best;
        load_best = t2 - t1 < load_best ? t2 - t1 : load_best;
        save_total += t1 - t0;
        load_total += t2 - t1;
    }
    long bytes = 0;
    // The members share the set's base name and differ by extension, as in bench.saf and
    // bench.udt.
    for (const char *ext : {".saf", ".sa2", ".mhx", ".mh2", ".udt", ".ud2", ".org", ".or2", ".ldr", ".ld2"}) {
        char path[MAX_PATH];
        snprintf(path, sizeof path, "%sbench%s", SaveGamePath, ext);
        bytes += file_size(path);
    }
    std::printf("save: best %.1f ms, mean %.1f ms over %d rounds (%ld bytes of members; goal 30 ms)\n", save_best,
                save_total / rounds, rounds, bytes);
    std::printf("load: best %.1f ms, mean %.1f ms over %d rounds (goal 100 ms)\n", load_best, load_total / rounds,
                rounds);
    // Each member's writer and reader alone, beside the whole.
    {
        std::string m = std::string(SaveGamePath) + "member.tmp";
        // Plain function pointers are enough because the lambdas below capture nothing. They work
        // on the global tables, which gives all the members the same two signatures.
        struct Part {
            const char *name;
            int (*write)(const char *);
            int (*read)(const char *);
        };
        const Part parts[] = {
            {"map", [](const char *p) { return write_map_hexes(p); }, [](const char *p) { return read_map_hexes(p); }},
            {"units", [](const char *p) { return write_unit_data(gUnitDataTable, p); },
             [](const char *p) {
                 // The units enter the grid again.
                 for (auto &column : gWorld)
                     for (WorldHexCell &cell : column)
                         cell.num_units = 0;
                 // The time printed for reading units therefore includes clearing the counts of
                 // the whole grid.
                 return read_unit_data(gUnitDataTable, p);
             }},
            {"organisations", [](const char *p) { return write_org_table(gOrgTable, p); },
             [](const char *p) { return read_org_table(gOrgTable, p); }},
            {"leaders", [](const char *p) { return write_leader_table(gLeaderTable, p); },
             [](const char *p) { return read_leader_table(gLeaderTable, p); }},
        };
        std::printf("by member, best of %d (write / read):", rounds);
        for (const Part &part : parts) {
            double wb = 1e30, rb = 1e30;
            // The write comes first in each round because the reader needs the file it leaves.
            for (int r = 0; r < rounds; r++) {
                double t0 = now_ms();
                part.write(m.c_str());
                double t1 = now_ms();
                part.read("member.tmp");
                double t2 = now_ms();
                // Keeps the shortest time, which is the one least disturbed by other work on the
                // machine.
                wb = t1 - t0 < wb ? t1 - t0 : wb;
                rb = t2 - t1 < rb ? t2 - t1 : rb;
            }
            std::printf(" %s %.1f / %.1f;", part.name, wb, rb);
        }
        std::printf(" ms\n");
        // Removed only after the last member, since they all use the same temporary file in turn.
        DeleteFileA(m.c_str());
    }
    std::printf("boxes shown: %d\n", boxes);
    return 0;
}
