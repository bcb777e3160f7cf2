// The sample board battle that the build writes into the game folder.
#include "board/move_area.h"
#include "board/spotting.h"
#include "board_fixture.h"

#include <algorithm>
#include <vector>

#include "screens/board_map_drawing.h"
#include "shell/board_terrain.h"
#include "shell/phases.h"
#include "shell/screen_buffers.h"
#include "shell/sprites.h"

class SampleBattleTest : public BoardTest {};

TEST_F(SampleBattleTest, MillbrookRidgeLoads)
{
    const char *path = VORTREL_GAME_DIR "/scenario/millbrk/data/millbrk.scn";
    ASSERT_EQ(read_board_file(path, 0, 0), 1) << gBoardFileError;
    EXPECT_EQ(ScenarioData.x_hex, 50);
    EXPECT_EQ(ScenarioData.y_hex, 50);
    EXPECT_EQ(NumOfBoardTerrains, 11);
    EXPECT_GT(num_of_leaders_in_db, 2);
    EXPECT_GT(num_of_weapons_in_db, 2);
    EXPECT_GT(NumOfTerrainMods, 0);
    EXPECT_TRUE(box_texts().empty()) << box_texts().front();

    int placed[2] = {0, 0}, waiting[2] = {0, 0}, leaders[2] = {0, 0};
    bool types[2][4] = {};
    for (int u = 0; u < NumOfUnitsOnBoard; u++) {
        const BoardUnitRecord &r = s_unit_data[u];
        ASSERT_TRUE(r.player == 0 || r.player == 1);
        types[r.player][r.unit_type] = true;
        if (is_board_unit_on_board(u)) {
            placed[r.player]++;
            EXPECT_GE(find_unit_in_hex_board(u, r.arrx, r.arry), 0) << u;
        } else {
            waiting[r.player]++;
            EXPECT_NE(find_reinf_area_of_hex(r.hexnum), -1) << u;
        }
        EXPECT_GT(r.morale, 0) << u;
        EXPECT_EQ(r.full_supply, weapon_db_info[r.weapon].full_supply) << u;
        EXPECT_EQ(r.ai_mark, -1) << u;
        leaders[r.player] += board_unit_leader(u)->side == r.player;
    }
    for (int side = 0; side < 2; side++) {
        SCOPED_TRACE(side);
        EXPECT_GE(placed[side], 4);      // a brigade or more on the field
        EXPECT_GE(waiting[side], 1);     // and more to come
        for (int type = 0; type < 4; type++)
            EXPECT_TRUE(types[side][type]) << type;
        EXPECT_GT(leaders[side], 0);
    }
    // reinforcement areas on the west edge for side 0, the east edge for side 1
    int edge_areas[2] = {0, 0};
    for (int a = 0; a < NumOfReinfAreas; a++)
        if (ReinfAreas[a].area_active && ReinfAreas[a].num_hexes > 0) {
            int col = ReinfAreas[a].hexes[0] / 100;
            edge_areas[a < 5 ? 0 : 1] += (a < 5 && col == 0) || (a >= 5 && col == 49);
        }
    EXPECT_GE(edge_areas[0], 1);
    EXPECT_GE(edge_areas[1], 1);
    // varied terrain and heights
    bool seen[11] = {};
    int highest = 0;
    for (int x = 0; x < 50; x++)
        for (int y = 0; y < 50; y++) {
            seen[world_map[x][y].terrain] = true;
            highest = world_map[x][y].elevation > highest ? world_map[x][y].elevation : highest;
        }
    int kinds = 0;
    for (bool s : seen)
        kinds += s;
    EXPECT_GE(kinds, 8);
    EXPECT_GE(highest, 2);
    // the model runs on it
    CurrentPlayer = 0;
    spot_units_for_side(0, 0, 0);
    spot_units_for_side(1, 0, 0);
    compute_move_area(0, 0);
    EXPECT_GT(num_used_in_move_area, 10);
}

// The board map draws each hex's terrain picture: a wood hex shows a woods
// picture and a river hex the water picture, each the cell of the board
// sheets (70 by 60, nine to a row, 72 to a sheet) that the hex names.
TEST_F(SampleBattleTest, WoodAndRiverHexesShowTheirPictures)
{
    tile_info = TileInfo{70, 60, 4, 4, 53, 30, 17, 30};
    ASSERT_EQ(read_board_file(VORTREL_GAME_DIR "/scenario/millbrk/data/millbrk.scn", 0, 0), 1) << gBoardFileError;
    strcpy(GamePath, "D:\\game\\");
    strcpy(CdRootPath, "D:\\game\\cd\\TARNWICK\\");
    strcpy(LanguageDir, "english\\");
    ASSERT_EQ(allocate_game_buffers(0), 0);
    load_board_terrain_graphics();
    std::vector<uint8_t> screen(640 * 480, 0);
    gMapClipRect = {0, 0, 639, 439};
    struct Case {
        const char *what;
        int column, row, first_tile, last_tile;
    } cases[] = {{"woods", 9, 3, 7, 13}, {"river", 30, 5, 21, 21}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const BoardHexCell &cell = world_map[c.column][c.row];
        ASSERT_GE(cell.tile, c.first_tile);
        ASSERT_LE(cell.tile, c.last_tile);
        // The hex put at the view's top left area.
        gScrollPixelX = cell.scr_x - 100;
        gScrollPixelY = cell.scr_y - 100;
        std::fill(screen.begin(), screen.end(), 0);
        int x = 0, y = 0;
        draw_map_hex_board(c.column, c.row, &x, &y, screen.data());
        ASSERT_EQ(x, 100);
        ASSERT_EQ(y, 100);
        const uint8_t *sheet = gBoardHexPages[cell.tile / 72];
        ASSERT_NE(sheet, nullptr);
        int k = cell.tile % 72, sx = (k % 9) * 70, sy = (k / 9) * 60;
        int checked = 0, same = 0;
        for (int dy = 0; dy < 60; dy++)
            for (int dx = 0; dx < 70; dx++) {
                uint8_t want = sheet[(sy + dy) * 640 + sx + dx];
                if (want == 0)
                    continue;   // transparent
                checked++;
                same += screen[(y + dy) * 640 + x + dx] == want;
            }
        EXPECT_GT(checked, 70 * 60 / 2);
        EXPECT_EQ(same, checked);
    }
    gScrollPixelX = gScrollPixelY = 0;
    free_game_buffers();
}
