// A small map over the laid-out game folder's tile and feature tables.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "data/terrain_tables.h"
#include "data/world_grid.h"
#include "editor/hex_overlays.h"
#include "editor/terrain_patterns.h"
#include "editor/world_cells.h"
#include "shell/game_state.h"

// Loads the tile and feature tables from the game folder once per suite and, before each test,
// points the game's globals at them and builds a 12 by 12 map. The tables live in static vectors,
// so the raw pointers in the globals stay valid from SetUp to TearDown, which drops the pointers
// but keeps the vectors. Tests reach the grid through the cell and overlay helpers and compare it
// with a Snapshot taken before a step.
class EditorMap : public ::testing::Test {
protected:
    static std::vector<TileDesc> tiles;
    static std::vector<TransFxRecord> fx;

    static void SetUpTestSuite()
    {
        const char *tile_file = VORTREL_GAME_DIR "/tables/tileinfo.txt";
        const char *fx_file = VORTREL_GAME_DIR "/tables/transfx.txt";
        tiles.assign(count_tile_info_records(tile_file), TileDesc{});
        ASSERT_GT(tiles.size(), 100u);
        // The two readers report success differently: this one with 0, read_transfx with 1.
        ASSERT_EQ(read_tile_info(tiles.data(), tile_file, (int)tiles.size()), 0);
        fx.assign(count_transfx_records(fx_file), TransFxRecord{});
        ASSERT_EQ(read_transfx(fx.data(), fx_file, (int)fx.size()), 1);
    }

    void SetUp() override
    {
        gTileDesc = tiles.data();
        gNumTiles = (int)tiles.size();
        gTransFX = fx.data();
        gNumTransFX = (int)fx.size();
        gMapDesc.xsize = 12;
        gMapDesc.ysize = 12;
        gNumLabels = 0;
        init_world_cells();
        rebuild_world(nullptr, nullptr, gTileDesc);
    }

    void TearDown() override
    {
        gTileDesc = nullptr;
        gNumTiles = 0;
        gTransFX = nullptr;
        gNumTransFX = 0;
    }

    static WorldHexCell &cell(int x, int y) { return gWorld[x][y]; }
    static const TileDesc &tile(int id)
    {
        int t = find_tile_index(id);
        EXPECT_GE(t, 0) << id;
        // EXPECT_GE does not end the test, so an unknown id falls back to record 0 instead of
        // indexing with a negative number.
        return gTileDesc[t < 0 ? 0 : t];
    }
    // The overlay of that class, or null.
    static const TileDesc *overlay_of(int x, int y, int cls)
    {
        for (int k = 0; k < 4; k++) {
            const TileDesc *t = overlay_tile_of(&gWorld[x][y], k);
            if (t && t->features == cls)
                return t;
        }
        return nullptr;
    }
    static int base_class(int x, int y)
    {
        const TileDesc *t = base_tile_of(&gWorld[x][y]);
        return t ? t->features : 0;
    }

    // The whole grid, to show that a refused step changed nothing.
    struct Snapshot {
        std::vector<WorldHexCell> cells;
        // Copies the full WORLD_COLS by WORLD_ROWS array, not just the 12 by 12 in use, so a stray
        // write beyond the map shows too.
        Snapshot() : cells(&gWorld[0][0], &gWorld[0][0] + WORLD_COLS * WORLD_ROWS) {}
        bool same() const
        {
            return memcmp(cells.data(), &gWorld[0][0], sizeof(WorldHexCell) * cells.size()) == 0;
        }
    };
};

inline std::vector<TileDesc> EditorMap::tiles;
inline std::vector<TransFxRecord> EditorMap::fx;
