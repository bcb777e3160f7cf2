// Shared set-up of the screen tests: a picture folder of plain test
// pictures (with the game's fonts and cursor sheet), a back buffer, the
// screens' window classes, scripted boxes and an empty order ring.
#pragma once
#include <gtest/gtest.h>

#include "TOLV/program.h"
#include "shell/screen_buffers.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <windows.h>

#include "data/battle_info.h"
#include "data/campaign_database.h"
#include "data/data_paths.h"
#include "data/world_grid.h"
#include "rules/order_bus.h"
#include "rules/order_targets.h"
#include "screens/generic_window.h"
#include "screens/load_save_window.h"
#include "screens/map_hex_services.h"
#include "screens/battle_pictures.h"
#include "screens/saved_overview.h"
#include "screens/screen_services.h"
#include "board/turn_sequence.h"
#include "shell/box_script.h"
#include "shell/config.h"
#include "shell/data_files.h"
#include "shell/fonts.h"
#include "shell/game_state.h"
#include "shell/message_texts.h"
#include "shell/mouse.h"
#include "shell/palette.h"
#include "shell/pbm_writer.h"
#include "shell/surfaces.h"
#include "shell/ui_controls.h"
#include "TOLV/main_window.h"

// Sets up the files, globals and window classes that a screen expects from the program's start-up,
// so that a single screen can run alone and draw into gTestScreen. ScreenTest::SetUp() makes the
// picture folder before it loads fonts and cursors from it, then resets the game state; a derived
// fixture has to call it before its own steps. A test opens a window with open_screen(), sends
// input, handles posted messages with pump(), draws with paint() and looks at pixels, boxes or
// orders. Fonts, cursors, window classes and message texts are set up once per process and shared
// by the tests after that.
inline uint8_t gTestScreen[SCREEN_BYTES];

inline std::string test_folder()
{
    char cwd[MAX_PATH];
    GetCurrentDirectoryA(sizeof cwd, cwd);
    return std::string(cwd) + "\\";
}

inline bool copy_binary(const std::string &from, const std::string &to)
{
    std::vector<uint8_t> bytes = read_bytes(from);
    // An empty read counts as a failure and writes nothing, so an existing target keeps its
    // contents.
    return !bytes.empty() && write_bytes(to, bytes);
}

// A 640 by 480 picture of one colour with a grey-ramp palette.
inline void write_flat_picture(const std::string &path, int colour)
{
    PbmPicture p;
    p.pixels.assign(640 * 480, static_cast<uint8_t>(colour));
    // The backdrop dark, every other colour light, so drawn texts show.
    p.cmap.resize(768);
    // The sums stay within a byte: the largest are 160 + 95 = 255, 150 + 99 = 249 and 120 + 129 =
    // 249. For entry 1 they give 161, 157 and 133, while the entry of the backdrop is 40, 48, 60.
    for (int i = 0; i < 256; i++) {
        p.cmap[i * 3] = static_cast<uint8_t>(i == colour ? 40 : 160 + i % 96);
        p.cmap[i * 3 + 1] = static_cast<uint8_t>(i == colour ? 48 : 150 + (i * 7) % 100);
        p.cmap[i * 3 + 2] = static_cast<uint8_t>(i == colour ? 60 : 120 + (i * 13) % 130);
    }
    write_bytes(path, pbm_bytes(p));
}

// The picture with a few filled rectangles {x, y, w, h, colour}.
inline void write_picture_with_cells(const std::string &path, int colour,
                                     const std::vector<std::vector<int>> &cells)
{
    PbmPicture p;
    p.pixels.assign(640 * 480, static_cast<uint8_t>(colour));
    // Cells are cut off at the right and bottom edges only, so x and y must not be negative. Where
    // cells overlap, the later one wins.
    for (const auto &c : cells)
        for (int y = c[1]; y < c[1] + c[3] && y < 480; y++)
            for (int x = c[0]; x < c[0] + c[2] && x < 640; x++)
                p.pixels[y * 640 + x] = static_cast<uint8_t>(c[4]);
    p.cmap.resize(768);
    // Gives neighbouring entries clearly different colours; entry 1, bytes 3 to 5, becomes 159,
    // 212 and 9.
    for (int i = 0; i < 768; i++)
        p.cmap[i] = static_cast<uint8_t>((i * 53) & 0xFF);
    write_bytes(path, pbm_bytes(p));
}

// The number of pixels of the back buffer in the rectangle that differ from
// colour.
inline int pixels_not(int colour, int left, int top, int right, int bottom)
{
    int n = 0;
    // Both ends are included, so 0, 0, 9, 9 looks at 100 pixels. Nothing is clipped: the rectangle
    // must lie within 640 by 480.
    for (int y = top; y <= bottom; y++)
        for (int x = left; x <= right; x++)
            if (gTestScreen[y * 640 + x] != colour)
                n++;
    return n;
}

inline LRESULT CALLBACK quiet_top_level_proc(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    return DefWindowProcA(w, m, wp, lp);
}

inline void register_screen_classes()
{
    // Classes stay registered until the process ends, and a second registration under the same
    // name would fail.
    static bool done;
    if (done)
        return;
    done = true;
    const char *names[] = {"GenericWindowClass", "LoadSaveClass", "GameIntroClass", "ScreenTestTop"};
    // Names and procedures belong together by position. A null procedure leaves its class
    // unregistered.
    WNDPROC procs[] = {generic_window_proc, load_save_wnd_proc, nullptr, quiet_top_level_proc};
    for (int i = 0; i < 4; i++) {
        if (!procs[i])
            continue;
        WNDCLASSA cls = {};
        cls.lpfnWndProc = procs[i];
        cls.hInstance = GetModuleHandleA(nullptr);
        cls.lpszClassName = names[i];
        cls.hCursor = LoadCursor(nullptr, IDC_ARROW);
        RegisterClassA(&cls);
    }
}

class ScreenTest : public ::testing::Test {
protected:
    std::string here, pics;

    void SetUp() override
    {
        install_box_script();
        GlobalInst = GetModuleHandleA(nullptr);   // the phases make their windows
        here = test_folder();
        snprintf(GamePath, sizeof GamePath, "%sG\\", here.c_str());
        CommonDirectory = "common\\";
        // CreateDirectoryA does not make missing parents, so the folders are created one level at
        // a time. They match GamePath followed by CommonDirectory.
        CreateDirectoryA((here + "G").c_str(), nullptr);
        CreateDirectoryA((here + "G\\common").c_str(), nullptr);
        CreateDirectoryA((here + "G\\common\\pics").c_str(), nullptr);
        pics = here + "G\\common\\pics\\";
        for (const char *name : {"fonts.lbm", "font5.lbm", "mouse01.lbm", "mouse02.lbm", "scrnpart.lbm",
                                 "weappart.lbm"})
            copy_binary(std::string(VORTREL_GAME_DIR) + "/common/pics/" + name, pics + name);
        // The battle screen's sheets and the loader's spare buffer, which
        // the start-up would allocate.
        static uint8_t spare[640 * 480], parts[640 * 480], weapons[640 * 480];
        // The buffers are static because the globals keep pointing at them after this test; a
        // buffer that is already set is left alone.
        if (!gSpareScreenBuffer)
            gSpareScreenBuffer = spare;
        if (!gScreenPartSheet)
            gScreenPartSheet = parts;
        if (!gWeaponPartSheet)
            gWeaponPartSheet = weapons;
        // These are written again for every test, which undoes real art that an earlier test
        // copied over them.
        for (const char *name : {"titlesel.lbm", "backdrp5.lbm", "Full_a.lbm", "introscr.lbm", "end1.lbm",
                                 "end2.lbm", "rebwin.lbm", "unonwin.lbm", "gameover.lbm", "panel.lbm",
                                 "remap.lbm", "startj.lbm"})
            write_flat_picture(pics + name, 30);
        // Each credit picture has a colour of its own, 40 to 45, so a pixel tells which one is
        // shown.
        for (int i = 0; i < 6; i++)
            write_flat_picture(pics + "credit" + std::to_string(i) + ".lbm", 40 + i);
        // Six button faces of 128 by 29: five fill the 640 pixels of the first row and the sixth
        // starts the next row at y 29. Colours 101 to 106 tell them apart.
        write_picture_with_cells(pics + "titlebut.lbm", 0,
                                 {{0, 0, 128, 29, 101}, {128, 0, 128, 29, 102}, {256, 0, 128, 29, 103},
                                  {384, 0, 128, 29, 104}, {512, 0, 128, 29, 105}, {0, 29, 128, 29, 106}});
        static bool fonts_loaded;
        // The loaders read from the picture folder, so this must stay below the copying. It is
        // done in the first test only.
        if (!fonts_loaded) {
            fonts_loaded = true;
            load_fonts();
            load_mouse_cursors();   // the cursor sheets, once a run
        }
        gScreenBuffer = gTestScreen;
        memset(gTestScreen, 0, sizeof gTestScreen);
        register_screen_classes();
        // Orders left by an earlier test would otherwise turn up in take_orders().
        reset_order_ring();
        order_target_count = 1;
        CampaignGame = 0;
        CampaignBattleNum = 0;
        GameType = 6;
        ShuttingDown = 0;
        game_in_progress = 0;
        gReportFromCommandTent = 0;
        clear_mouse_click_areas();
        MenuBarShown = 0;   // no top-level window, no menu
    }

    void TearDown() override
    {
        // save_screen_png() falls back on gTestScreen while this is null.
        gScreenBuffer = nullptr;
    }

    // A screen window of the phase, made as the phase table makes it.
    HWND open_screen(int phase, HWND *handle = nullptr)
    {
        // The phase is set first because the window procedure already gets its creation messages
        // inside CreateWindowExA. The caller's handle is filled only afterwards, so during
        // creation it still has its old value.
        CurrentPhase = phase;
        HWND w = CreateWindowExA(0, "GenericWindowClass", "", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
        if (handle)
            *handle = w;
        return w;
    }

    // The screen's paint handler run now (the test windows are not shown).
    static void paint(HWND window) { SendMessageA(window, WM_PAINT, 0, 0); }

    static LPARAM at(int x, int y) { return MAKELPARAM(x, y); }

    // The orders in the ring, taken out.
    static std::vector<OrderRecord> take_orders()
    {
        // This empties the ring, so a second call returns just the orders given since the first.
        std::vector<OrderRecord> out;
        while (!order_ring_empty()) {
            OrderRecord r;
            order_ring_get(&r);
            out.push_back(r);
        }
        return out;
    }

    // Messages posted to the window (the controls' presses) handled now.
    static void pump(HWND window)
    {
        MSG msg;
        // Runs until the queue has nothing more for this window, so messages that a handler posts
        // to it on the way are handled as well.
        while (PeekMessageA(&msg, window, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }

    int boxes_with(const char *part)
    {
        // Counts boxes and not occurrences. Boxes stay in gShownBoxes until a test clears it, so
        // the count covers earlier steps too.
        int n = 0;
        for (const ShownBox &b : gShownBoxes)
            if (b.text.find(part) != std::string::npos)
                n++;
        return n;
    }
};

// Writes the back buffer with the working palette as build/screens/<name>.png
// (uncompressed deflate blocks), for a person to look at.
inline void save_screen_png(const char *name)
{
    std::string dir = std::string(VORTREL_BUILD_DIR) + "/screens";
    CreateDirectoryA(dir.c_str(), nullptr);
    std::vector<uint8_t> raw;
    for (int y = 0; y < 480; y++) {
        // Each PNG row starts with its filter type, 0 for none. A row is thus 1 + 640 * 3 = 1921
        // bytes, and the whole picture 922080.
        raw.push_back(0);
        for (int x = 0; x < 640; x++) {
            const uint8_t *screen = gScreenBuffer ? gScreenBuffer : gTestScreen;
            uint8_t c = screen[y * 640 + x];
            // The palette has 6 bits per colour part: 63 becomes 255 and 32 becomes 129.
            for (int k = 0; k < 3; k++)
                raw.push_back(static_cast<uint8_t>(gPaletteRgb6[c * 3 + k] * 255 / 63));
        }
    }
    static uint32_t crc_table[256];
    // Entry 0 of the table is 0 even when it is built, so entry 1 is the one that tells whether
    // the work is done.
    if (!crc_table[1])
        for (uint32_t n = 0; n < 256; n++) {
            uint32_t c = n;
            for (int k = 0; k < 8; k++)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            crc_table[n] = c;
        }
    auto crc = [&](const std::vector<uint8_t> &d, size_t from) {
        uint32_t c = 0xFFFFFFFFu;
        for (size_t i = from; i < d.size(); i++)
            c = crc_table[(c ^ d[i]) & 0xFF] ^ (c >> 8);
        return c ^ 0xFFFFFFFFu;
    };
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    auto chunk = [&](const char *tag, const std::vector<uint8_t> &data) {
        put_be32(out, static_cast<uint32_t>(data.size()));
        // The checksum of a chunk covers its tag and data but not its length, so the start is
        // taken after the length is written.
        size_t start = out.size();
        put_tag(out, tag);
        out.insert(out.end(), data.begin(), data.end());
        put_be32(out, crc(out, start));
    };
    std::vector<uint8_t> ihdr;
    put_be32(ihdr, 640);
    put_be32(ihdr, 480);
    // 8 bits per part, colour type 2 for RGB without a palette, then the standard compression and
    // filter methods and no interlacing.
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
    chunk("IHDR", ihdr);
    std::vector<uint8_t> z = {0x78, 0x01};
    // The Adler-32 sum that closes a zlib stream. It runs over the raw bytes, not over the blocks
    // made from them.
    uint32_t a = 1, b = 0;
    for (uint8_t v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    for (size_t pos = 0; pos < raw.size();) {
        // A stored deflate block holds at most 65535 bytes, so the 922080 bytes take 15 blocks: 14
        // full ones and a last one of 4590. Each starts with the last-block flag, then the length,
        // low byte first, and its complement.
        size_t n = raw.size() - pos < 65535 ? raw.size() - pos : 65535;
        z.push_back(pos + n == raw.size() ? 1 : 0);
        z.push_back(n & 0xFF);
        z.push_back(n >> 8);
        z.push_back(~n & 0xFF);
        z.push_back((~n >> 8) & 0xFF);
        z.insert(z.end(), raw.begin() + pos, raw.begin() + pos + n);
        pos += n;
    }
    // The checksum goes high byte first, unlike the block lengths.
    put_be32(z, (b << 16) | a);
    chunk("IDAT", z);
    chunk("IEND", {});
    write_bytes(dir + "/" + name + ".png", out);
}

// The message texts from the string table's source, so that screens draw
// and show their own texts.
inline void load_message_texts_from_source()
{
    static bool done;
    if (done)
        return;
    // Set before the file is opened, so a missing file is not tried again and the texts stay as
    // they were.
    done = true;
    FILE *f = fopen(VORTREL_BUILD_DIR "/testdata/message_texts.rc", "rt");
    if (!f)
        return;
    std::vector<std::string> by_id(2000);
    char line[2048];
    while (fgets(line, sizeof line, f)) {
        int id;
        char *q = strchr(line, '"');
        // Lines without a quote, or not starting with a number and a comma, are skipped, as are
        // ids beyond by_id.
        if (!q || sscanf(line, " %d,", &id) != 1 || id < 0 || id >= 2000)
            continue;
        std::string text;
        for (char *p = q + 1; *p; p++) {
            // In a resource script a quote inside a text is written twice. The pair must be tested
            // before the single quote, which ends the text: "say ""go""" is read as say "go".
            if (*p == '"' && p[1] == '"') {
                text += '"';
                p++;
            } else if (*p == '"') {
                break;
            } else if (*p == '\\' && p[1] == 'n') {
                text += '\n';
                p++;
            } else if (*p == '\\' && p[1] == 't') {
                text += '\t';
                p++;
            } else {
                text += *p;
            }
        }
        by_id[id] = text;
    }
    fclose(f);
    // MessageText goes by position and the script by resource id, so each position is translated.
    // The text is duplicated because by_id is gone when the function returns; a position without a
    // text keeps what it had.
    for (int pos = 0; pos < NUM_MESSAGE_TEXTS; pos++) {
        int id = message_text_resource_id(pos);
        if (id >= 0 && id < 2000 && !by_id[id].empty())
            MessageText[pos] = strdup(by_id[id].c_str());
    }
}
