// Move areas, lines of sight and spotting on a large generated battle: a
// 100 by 100 map of mixed terrain and heights with 1200 units. Prints the
// time of each kind of operation.
#include <cstdio>

#include <windows.h>

#include "rules/line_of_sight.h"
#include "rules/move_area.h"
#include "rules/spotting.h"
#include "rules/rules_fixture.h"
#include "shell/random.h"

static double now_ms()
{
    LARGE_INTEGER f, t;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&t);
    return 1000.0 * (double)t.QuadPart / (double)f.QuadPart;
}

static void build_battle(int units)
{
    make_fixture_world(100, 100);
    rt_srand(2026);
    for (int x = 0; x < 100; x++)
        for (int y = 0; y < 100; y++) {
            WorldHexCell &c = gWorld[x][y];
            c.height = (x / 10 + y / 13) % 4;
            int r = rt_rand() % 10;
            c.features = r < 2 ? F_WOODS : r == 2 ? (F_CLEAR | F_RIVER) : F_CLEAR;
        }
    for (int y = 1; y < 98; y++) {
        gWorld[50][y].features = F_CLEAR | F_ROAD;
        gWorld[50][y].road_pattern = 1100100;
    }
    while (gNumUnits < units) {
        int x = rt_rand() % 99, y = rt_rand() % 99;
        if (!is_valid_hex(x, y) || gWorld[x][y].num_units > 0)
            continue;
        int side = gNumUnits % 2;
        // The two armies face each other across the middle.
        if ((side == 0) != (x < 50))
            continue;
        int u = add_fixture_unit(side, gNumUnits % 7 == 0 ? T_CAVALRY : T_INFANTRY, x, y, 6);
        gUnitDataTable[u].formation = rt_rand() % 2;
    }
}

int main()
{
    build_battle(1200);
    std::printf("battle: 100x100 map, %d units\n", gNumUnits);

    double t0 = now_ms();
    const int areas = 1200;
    for (int i = 0; i < areas; i++)
        update_move_area(i % gNumUnits, 0, -1, 0, 0);
    double t1 = now_ms();
    std::printf("move area (own points):      %8.3f ms each over %d units\n", (t1 - t0) / areas, areas);

    const int long_areas = 40;
    for (int i = 0; i < long_areas; i++)
        update_move_area(i * 29 % gNumUnits, 0, 1000, 0, 1);
    double t2 = now_ms();
    std::printf("move area (retreat, 1000):   %8.3f ms each over %d floods\n", (t2 - t1) / long_areas, long_areas);

    GameOptions.LOS = 1;
    const int lines = 200000;
    int clear = 0;
    for (int i = 0; i < lines; i++) {
        int u = i % gNumUnits;
        int x = gUnitDataTable[u].hexnum / 100, y = gUnitDataTable[u].hexnum % 100;
        int tx = x + rt_rand() % 17 - 8, ty = y + rt_rand() % 17 - 8;
        if (tx < 0) tx = 0;
        if (ty < 0) ty = 0;
        if (tx > 98) tx = 98;
        if (ty > 98) ty = 98;
        clear += has_los(u, tx * 100 + ty);
    }
    double t3 = now_ms();
    std::printf("line of sight (range 8):     %8.3f us each over %d lines (%d clear)\n",
                1000.0 * (t3 - t2) / lines, lines, clear);

    const int long_lines = 20000;
    for (int i = 0; i < long_lines; i++) {
        int a = (rt_rand() % 99) * 100 + 1 + rt_rand() % 97, b = (rt_rand() % 99) * 100 + 1 + rt_rand() % 97;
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
