// Start-up in its fixed order: generators, module start-up, the top-level
// window with its menus, surfaces and keys, the window classes and the
// interface graphics.
#include "TOLV/program.h"

#include <cstring>
#include <ctime>

#include "TOLV/main_window.h"
#include "screens/overview_windows.h"
#include "data/save_sets.h"
#include "ai/ai_turn.h"
#include "modem/modem_session.h"
#include "modem/modem_game.h"
#include "res/resource.h"
#include "screens/screen_windows.h"
#include "shell/config.h"
#include "shell/errors.h"
#include "shell/fonts.h"
#include "shell/game_messages.h"
#include "shell/game_reset.h"
#include "shell/game_state.h"
#include "shell/message_texts.h"
#include "shell/mouse.h"
#include "shell/open_files.h"
#include "shell/palette.h"
#include "shell/phases.h"
#include "shell/random.h"
#include "shell/screen_buffers.h"
#include "shell/sound.h"
#include "shell/surfaces.h"
#include "shell/system_message_box.h"
#include "shell/tile_geometry.h"
#include "shell/ui_controls.h"
#include "shell/video.h"
#include "shell/window_helpers.h"

// Brings the program to a window ready for the main loop. pre_init_game seeds the generators,
// clears the window handles and hands on to init_modules for buffers, settings, sound and modem
// state, all before a window exists. init_instance then creates the top-level window, its menus
// and surfaces, and calls init_application, which registers the other window classes and loads the
// graphics. The order matters, because later steps use the TopLevelWindow and GlobalInst set by
// earlier ones. A 0 from check_colour_depth or init_instance makes WinMain give up.
int GameScreenWidth;
int GameScreenHeight;

void set_internal_revision()
{
    strcpy(InternalRevision, "2.01a");
}

void pre_init_game()
{
    rt_srand((uint32_t)time(nullptr));
    // Scales a draw below 32768 to a seed from 0 to 29999: a draw of 16384 gives 15000. The
    // product stays inside a 32-bit int.
    set_random_seed((uint32_t)(rt_rand() * 30000 / 32768));
    set_default_tile_geometry(1);
    GameScreenWidth = SCREEN_WIDTH;
    GameScreenHeight = SCREEN_HEIGHT;
    set_row_pitch(SCREEN_WIDTH);
    reset_cursor_state();
    clear_open_file_table();
    gOverviewBuffer = nullptr;
    hwndTerrainTool = nullptr;
    TopLevelWindow = nullptr;
    hwndOverview = nullptr;
    hwndMain = nullptr;
    hwndUnit1 = nullptr;
    hwndUnit2 = nullptr;
    hwndGeneric = nullptr;
    CurrentPhase = -1;
    init_modules();
}

void init_modules()
{
    reset_module_state();
    clear_open_file_table();
    allocate_music_buffers();
    allocate_game_buffers(RESOURCE_MODE_GAME);
    set_active_screen_buffer(1);
    rt_srand((uint32_t)time(nullptr));
    reset_game_state();
    load_flags_cfg();
    sound_startup();
    modem_new_game_reset();
    reset_cursor_state();
}

int check_colour_depth(HINSTANCE instance)
{
    GlobalInst = instance;
    HDC dc = GetDC(nullptr);
    // Without a screen DC the depth can't be measured, and start-up goes on.
    if (!dc)
        return 1;
    // The depth is bits per pixel times planes: 1 bit on 4 planes gives 4 and is refused, 8 bits
    // on 1 plane gives 8 and passes.
    int depth = GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES);
    ReleaseDC(nullptr, dc);
    if (depth < 8) {
        system_message_box("%s", message_text(81));
        return 0;
    }
    return 1;
}

HWND is_already_running()
{
    // A null title matches any caption, so the class name alone decides. The call must come before
    // init_instance, or it would find this copy's own window.
    return FindWindowA(TOP_LEVEL_CLASS, nullptr);
}

INT_PTR CALLBACK splash_dlg_proc(HWND dialog, UINT message, WPARAM, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        center_window(dialog, nullptr);
        return TRUE;
    case WM_CLOSE:
        // A modeless dialog is ended with DestroyWindow, not EndDialog. Clearing hModeless keeps
        // shutdown_program from destroying the box a second time.
        DestroyWindow(dialog);
        hModeless = nullptr;
        return TRUE;
    }
    return FALSE;
}

int init_instance(HINSTANCE instance, HINSTANCE previous, int, const char *)
{
    GlobalInst = instance;
    clear_system_palette();
    if (!previous) {
        WNDCLASSA cls;
        memset(&cls, 0, sizeof cls);
        cls.style = CS_VREDRAW | CS_HREDRAW | CS_OWNDC | CS_BYTEALIGNCLIENT;
        cls.lpfnWndProc = main_wnd_proc;
        cls.hInstance = instance;
        cls.hIcon = LoadIconA(ResourceModule, MAKEINTRESOURCEA(IDI_VORTREL));
        KAZ_ASSERT(cls.hIcon);
        cls.lpszClassName = TOP_LEVEL_CLASS;
        if (!RegisterClassA(&cls))
            return 0;
    }
    // The frame and caption are sized round a 640 by 480 client area (the
    // menu bar is hidden at start), so that the whole picture is seen.
    RECT frame;
    top_level_window_rect(&frame);
    TopLevelWindow = CreateWindowA(TOP_LEVEL_CLASS, TOP_LEVEL_CLASS, TOP_LEVEL_STYLE, frame.left,
                                   frame.top, frame.right - frame.left, frame.bottom - frame.top,
                                   nullptr, nullptr, instance, nullptr);
    KAZ_ASSERT(TopLevelWindow != NULL);
    if (!TopLevelWindow)
        return 0;
    GameMenu = LoadMenuA(ResourceModule, MAKEINTRESOURCEA(IDM_GAME_MENU));
    EditorMenu = LoadMenuA(ResourceModule, MAKEINTRESOURCEA(IDM_EDITOR_MENU));
    SetMenu(TopLevelWindow, GameMenu);
    set_menu_bar(0, 0);
    // TopLevelDC and the three surfaces (screen cleared to 0, popup to 10).
    create_game_surfaces(TopLevelWindow);
    AcceleratorTable = LoadAcceleratorsA(ResourceModule, MAKEINTRESOURCEA(IDA_GAME_KEYS));
    if (!AcceleratorTable)
        assert_failed(0, "1 > 34", __FILE_NAME__, __LINE__);
    init_application();
    set_menu_bar(0, -2);
    return 1;
}

void init_application()
{
    KAZ_ASSERT(TopLevelWindow != NULL);
    register_window_classes();
    rt_srand((uint32_t)time(nullptr));
    memset(gPaletteRgb6, 0, sizeof gPaletteRgb6);
    set_game_palette(gPaletteRgb6);
    init_view_defaults();
    set_active_screen_buffer(1);
    DebugFlag = 0;
    load_interface_graphics();
    // The cursor graphics must be loaded before a shape is taken from them.
    SetupMouseShape(0, gMouseCursorSprites);
    show_mouse_cursor();
    update_mouse_cursor(TopLevelWindow, gScreenBuffer);
}

void load_interface_graphics()
{
    load_mouse_cursors();
    load_mouse_cursor_areas(900);
    load_fonts();
    load_button_sprites();
    load_panel_sprites();
    cut_map_overlay_sprites();
    load_in_game_button_sprites();
    gOverviewPictureWriter = write_overview_picture;
    set_msg_box_font(gSmallFont);
    initialize_ui_system(8, 12);
}

struct WindowClassRow {
    const char *name;
    WNDPROC proc;
    // 1 gives the class the system arrow; 0 leaves its cursor null, so Windows sets no shape when
    // the mouse moves over such a window.
    int arrow;
};

// A window is created by one of these names, and register_window_classes also compares two of them
// to choose styles, so a renamed row would lose its special style. generic_window_proc serves two
// classes that differ only in the cursor.
static const WindowClassRow kWindowClasses[] = {
    {"MainWindowClass", main_map_window_proc, 0},
    {"Unit1WindowClass", unit1_wnd_proc, 0},
    {"Unit2WindowClass", unit2_wnd_proc, 0},
    {"MessageBarClass", message_bar_wnd_proc, 0},
    {"ButtonBar1Class", button_bar1_wnd_proc, 0},
    {"ButtonBar2Class", button_bar2_wnd_proc, 0},
    {"TurnDisplayClass", turn_display_wnd_proc, 0},
    {"CommandTentClass", command_tent_wnd_proc, 0},
    {"GenericWindowClass", generic_window_proc, 0},
    {"LoadSaveClass", load_save_wnd_proc, 0},
    {"GenericWindowWithCursor", generic_window_proc, 1},
    {"MyMsgBoxWindowClass", msg_box_wnd_proc, 1},
    {"MyMsgBoxWindowClassNew", msg_box_new_wnd_proc, 1},
    {"OverviewWindowClass", overview_wnd_proc, 1},
    {"KAZOverviewWindowClass", kaz_overview_wnd_proc, 1},
    {"GameIntroClass", game_intro_wnd_proc, 1},
    {"SmackerWinClass", video_wnd_proc, 1},
};
static_assert(sizeof kWindowClasses / sizeof kWindowClasses[0] == 17, "17 window classes");

void register_window_classes()
{
    for (const WindowClassRow &row : kWindowClasses) {
        WNDCLASSA cls;
        memset(&cls, 0, sizeof cls);
        // CS_OWNDC gives each window a private DC whose settings last between uses; the two redraw
        // styles repaint the whole window when its size changes.
        cls.style = CS_VREDRAW | CS_HREDRAW | CS_OWNDC | CS_BYTEALIGNCLIENT;
        // Replaces the styles rather than adding to them: no full repaint on a size change, and
        // the Close command is disabled.
        if (strcmp(row.name, "SmackerWinClass") == 0)
            cls.style = CS_OWNDC | CS_NOCLOSE | CS_BYTEALIGNCLIENT;
        // The map answers double clicks (a double right click shows the
        // unit information).
        if (strcmp(row.name, "MainWindowClass") == 0)
            cls.style |= CS_DBLCLKS;
        cls.lpfnWndProc = row.proc;
        cls.hInstance = GlobalInst;
        cls.hCursor = row.arrow ? LoadCursor(nullptr, IDC_ARROW) : nullptr;
        cls.lpszClassName = row.name;
        if (!RegisterClassA(&cls))
            assert_failed(0, "RegisterClass(&cls)", __FILE_NAME__, __LINE__);
    }
    // The game draws its own cursor.
    CURSORINFO info;
    info.cbSize = sizeof info;
    // ShowCursor lowers a display count and returns the new value, and the cursor is hidden only
    // below 0. From a count of 2 the calls return 1, 0 and -1, so the third ends the loop. A
    // cursor already hidden is left alone.
    if (GetCursorInfo(&info) && (info.flags & CURSOR_SHOWING))
        while (ShowCursor(FALSE) >= 0) {
        }
}
