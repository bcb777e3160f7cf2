// The clip player: the window over the darkened game screen, one clip at
// a time through the clip layer, and its own message loop.
#include "shell/video.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shell/program_state.h"
#include "TOLV/tolv_services.h"
#include "platform/video/smacker.h"
#include "shell/view_state.h"
#include "shell/blits.h"
#include "shell/config.h"
#include "shell/data_files.h"
#include "shell/game_messages.h"
#include "shell/game_state.h"
#include "shell/message_texts.h"
#include "shell/palette.h"
#include "shell/pictures.h"
#include "shell/sound.h"
#include "shell/surfaces.h"
#include "shell/system_message_box.h"
#include "shell/trace_log.h"
#include "shell/video_tables.h"
#include "shell/window_helpers.h"

int VideoInProgress;
HWND gVideoWindow;
// The loop in play_smacker_file runs while this is set. The last frame, a decoding error, a key or
// click and the window's destruction all end a clip by clearing it.
int gVideoRunning;
SmkClip *gVideoClip;
SmkBuffer *gVideoBuffer;
int gVideoX, gVideoY;
int gVideoFramesShown;

constexpr int FRAME_W = 320, FRAME_H = 200;

// Set by play_video_queue ahead of its final clip, to have play_smacker_file blank the picture
// area afterwards.
static int last_clip;
static uint8_t *frame_picture;
static uint8_t saved_palette[NUM_PICTURE_COLOURS * 3];
// Allocated at the first opening and kept for later ones.
static uint8_t *saved_screen;
// These two flags record what open_video_window changed, so that restore_windows undoes just that
// and leaves alone a window that was already hidden or enabled.
static int hid_overview;
static int enabled_top_level;
// Tells this window's UM_VIDEO_DONE from one a closed window left behind.
static WPARAM clip_serial;

// Maps each colour to the ramp by brightness, darkest last. The components are 6-bit, so their sum
// is at most 189 and the result stays within 214..245: black gives 245, white 214, and (30, 20,
// 10) gives 245 - 10 = 235. It reads the palette in force, so it must run before
// load_frame_picture overwrites the ramp entries.
void darken_screen()
{
    uint8_t map[256];
    for (int c = 0; c < 256; c++) {
        const uint8_t *rgb = gPaletteRgb6 + c * 3;
        map[c] = (uint8_t)(245 - (rgb[0] + rgb[1] + rgb[2]) / 6);
    }
    if (!gScreenBuffer)
        return;
    for (int i = 0; i < SCREEN_BYTES; i++)
        gScreenBuffer[i] = map[gScreenBuffer[i]];
}

static void restore_windows()
{
    // Each window is touched only if it is still in the state the opening left it in; a change
    // made during the clip stands.
    if (hid_overview && hwndOverview && !IsWindowVisible(hwndOverview)) {
        ShowWindow(hwndOverview, SW_RESTORE);
        SendMessageA(hwndOverview, UM_REDRAW_WINDOW, 0, 0);
    }
    if (enabled_top_level && TopLevelWindow && IsWindowEnabled(TopLevelWindow))
        EnableWindow(TopLevelWindow, FALSE);
    hid_overview = enabled_top_level = 0;
}

// The palette goes back in every case, since loading the frame may have changed the ramp; the
// screen only on request. Nothing is copied to the window here, so the caller redraws if needed.
static void restore_palette_and_screen(int restore)
{
    memcpy(gPaletteRgb6 + FIRST_PICTURE_COLOUR * 3, saved_palette, sizeof saved_palette);
    if (restore && saved_screen && gScreenBuffer)
        memcpy(gScreenBuffer, saved_screen, SCREEN_BYTES);
    set_palette_range(gPaletteRgb6, FIRST_PICTURE_COLOUR, NUM_PICTURE_COLOURS);
}

// The frame: the 320 by 200 pixels at (0, 0) of "vidfram1.lbm", whose
// palette gives the ramp 214..245 that the darkened screen uses.
static void load_frame_picture()
{
    char *path = find_data_file("vidfram1.lbm", FT_PICS, 8);
    // A clip plays without its frame too: frame_picture stays null and video_paint leaves it out.
    if (!path)
        return;
    uint8_t palette[PALETTE_BYTES];
    int w = 0, h = 0;
    uint8_t *sheet = nullptr;
    // The picture may be larger than the frame but must fit the screen's byte count; its rows are
    // w apart, hence the copy row by row below.
    if (read_lbm_size(path, &w, &h) && w >= FRAME_W && h >= FRAME_H && w * h <= SCREEN_BYTES)
        sheet = static_cast<uint8_t *>(calloc(1, (size_t)w * h));
    if (sheet && load_lbm(path, sheet, palette, w * h) == 0) {
        memcpy(gPaletteRgb6 + VIDEO_RAMP_FIRST * 3, palette + VIDEO_RAMP_FIRST * 3, VIDEO_RAMP_COUNT * 3);
        set_palette_range(gPaletteRgb6, VIDEO_RAMP_FIRST, VIDEO_RAMP_COUNT);
        frame_picture = static_cast<uint8_t *>(malloc(FRAME_W * FRAME_H));
        if (frame_picture)
            for (int y = 0; y < FRAME_H; y++)
                memcpy(frame_picture + y * FRAME_W, sheet + (size_t)y * w, FRAME_W);
    }
    free(sheet);
    free(path);
}

// Saves the palette and screen first, then darkens, then loads the frame; each step overwrites
// something the one before it needs. Returns 1 with the window up, and each such call needs a
// close_video_window. Returns 0 after undoing its own changes.
int open_video_window(int darken)
{
    if (TopLevelWindow && !IsWindowEnabled(TopLevelWindow)) {
        EnableWindow(TopLevelWindow, TRUE);
        SetActiveWindow(TopLevelWindow);
        enabled_top_level = 1;
    }
    if (hwndOverview && IsWindowVisible(hwndOverview)) {
        ShowWindow(hwndOverview, SW_HIDE);
        hid_overview = 1;
    }
    if (TopLevelWindow)
        SetActiveWindow(TopLevelWindow);
    memcpy(saved_palette, gPaletteRgb6 + FIRST_PICTURE_COLOUR * 3, sizeof saved_palette);
    if (gScreenBuffer) {
        if (!saved_screen)
            saved_screen = static_cast<uint8_t *>(malloc(SCREEN_BYTES));
        if (saved_screen)
            memcpy(saved_screen, gScreenBuffer, SCREEN_BYTES);
    }
    if (darken)
        darken_screen();
    load_frame_picture();
    blit_screen();
    gVideoWindow = CreateWindowExA(0, "SmackerWinClass", "Video Window", WS_POPUP, 0, 0, SCREEN_WIDTH,
                                   SCREEN_HEIGHT, nullptr, nullptr, hInstance, nullptr);
    if (!gVideoWindow) {
        game_message(102, 0, 0, message_text(391), "%s", message_text(75));
        free(frame_picture);
        frame_picture = nullptr;
        restore_palette_and_screen(1);
        restore_windows();
        return 0;
    }
    ShowWindow(gVideoWindow, SW_SHOW);
    center_window(gVideoWindow, TopLevelWindow);
    // Sound is silenced only once the window exists, so the failure path above has no music to
    // resume.
    pause_music();
    stop_all_looped_sounds();
    return 1;
}

// DestroyWindow runs the WM_DESTROY case before it returns, and that posts an UM_VIDEO_DONE which
// is still queued when the next clip starts; clip_serial deals with it.
void close_video_window(int restore)
{
    free(frame_picture);
    frame_picture = nullptr;
    if (gVideoWindow)
        DestroyWindow(gVideoWindow);
    gVideoWindow = nullptr;
    restore_palette_and_screen(restore);
    resume_music();
    restore_windows();
}

// The clip's entries 214..245 are those of the frame picture.
static void take_clip_palette()
{
    uint8_t ramp[VIDEO_RAMP_COUNT * 3];
    // The game palette is 6-bit and the clip's is 8-bit, so 63 becomes 252. Keeping the ramp
    // inside the clip's palette lets the darkened screen and the frame hold their colours while
    // the clip plays.
    for (int i = 0; i < VIDEO_RAMP_COUNT * 3; i++)
        ramp[i] = (uint8_t)(gPaletteRgb6[VIDEO_RAMP_FIRST * 3 + i] * 4);
    smk_set_palette_entries(gVideoClip, VIDEO_RAMP_FIRST, VIDEO_RAMP_COUNT, ramp);
    smk_buffer_new_palette(gVideoBuffer, gVideoClip);
    smk_color_remap(gVideoClip, gVideoBuffer);
}

// The modeless dialog a message belongs to: the editor's terrain dialog or
// the open modeless dialog; they keep working during a clip.
static bool modeless_dialog_took(MSG *msg)
{
    if (hwndTerrainTool && IsWindow(hwndTerrainTool) && IsDialogMessageA(hwndTerrainTool, msg))
        return true;
    return hModeless && IsDialogMessageA(hModeless, msg);
}

// Needs the window from open_video_window. Returns 0 only if the clip or its buffer can't be
// opened; a clip that is cut short or fails while decoding still returns 1, so a queue goes on to
// the next one.
int play_smacker_file(const char *path)
{
    // The clip's sound goes to the wave driver while the sound system is up.
    smk_sound_use_driver(is_sound_ready() ? gSoundDriver : nullptr);
    gVideoClip = smk_open_file(path);
    if (!gVideoClip) {
        trace_log(10050, "%s", smk_last_error());
        game_message(102, 0, 0, message_text(391), message_text(76), path);
        return 0;
    }
    int w = smk_width(gVideoClip), h = smk_height(gVideoClip);
    gVideoBuffer = smk_buffer_open(gVideoWindow, w, h);
    if (!gVideoBuffer) {
        game_message(102, 0, 0, message_text(391), message_text(77), path);
        smk_close(gVideoClip);
        gVideoClip = nullptr;
        return 0;
    }
    gVideoX = SCREEN_WIDTH / 2 - w / 2;
    gVideoY = SCREEN_HEIGHT / 2 - h / 2;
    take_clip_palette();

    MSG msg;
    // PeekMessage hands out WM_QUIT whatever the filter: keep it for the loop.
    while (PeekMessageA(&msg, nullptr, UM_VIDEO_DONE, UM_VIDEO_DONE, PM_REMOVE))
        if (msg.message == WM_QUIT) {
            // Posted again and the purge left at once, or it would fetch the same quit message for
            // ever. The main loop then finds it and ends the clip.
            PostQuitMessage((int)msg.wParam);
            break;
        }
    // Raised after the purge, so a leftover message carries an older number. A window closed after
    // clip 3 posts 3, which clip 4 ignores; destroying the window during clip 4 posts 4 and ends
    // it.
    clip_serial++;
    gVideoRunning = 1;
    VideoInProgress = 1;
    while (gVideoRunning) {
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                PostQuitMessage((int)msg.wParam);
                break;
            }
            // Posted to the thread with no window, so DispatchMessage would not bring it to
            // video_wnd_proc; it has to be caught here.
            if (msg.message == UM_VIDEO_DONE) {
                if (msg.wParam == clip_serial)
                    break;
                continue;
            }
            // The clip loop serves the game: modeless dialogs, then the
            // accelerators of the top-level window, then everything else.
            if (!modeless_dialog_took(&msg) &&
                !(TopLevelWindow && AcceleratorTable && TranslateAcceleratorA(TopLevelWindow, AcceleratorTable, &msg))) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
            if (EdgeScrollCode != 0) {
                scroll_map_by_edge_code(EdgeScrollCode);
                EdgeScrollCode = 0;
            }
        } else {
            // Frames advance only when the queue is empty, so input comes before the picture.
            video_idle_step();
        }
    }
    VideoInProgress = 0;
    gVideoRunning = 0;
    if (last_clip) {
        smk_buffer_clear(gVideoBuffer, 0);
        smk_buffer_blit(gVideoBuffer, gVideoX, gVideoY, nullptr);
        last_clip = 0;
    }
    smk_buffer_close(gVideoBuffer);
    gVideoBuffer = nullptr;
    smk_close(gVideoClip);
    gVideoClip = nullptr;
    return 1;
}

// Shows a frame when one is due; otherwise sleeps until input arrives or 1 ms has passed, which
// keeps the loop from spinning at full speed.
void video_idle_step()
{
    if (!gVideoClip)
        return;
    if (smk_wait(gVideoClip) == 0)
        video_frame();
    else
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
}

void video_frame()
{
    // Without the focus no frame is decoded and the clip stands still.
    if (!gVideoClip || !gVideoBuffer || !smk_buffer_focused(gVideoBuffer))
        return;
    if (!smk_do_frame(gVideoClip)) {
        trace_log(10050, "%s", smk_last_error());
        gVideoRunning = 0;
        return;
    }
    gVideoFramesShown++;
    RECT r;
    // A new palette changes what every pixel means, so the whole picture is sent; otherwise just
    // the changed rectangle.
    if (smk_new_palette(gVideoClip)) {
        take_clip_palette();
        smk_to_buffer(gVideoClip, gVideoBuffer);
        smk_buffer_blit(gVideoBuffer, gVideoX, gVideoY, nullptr);
    } else if (smk_to_buffer_rect(gVideoClip, gVideoBuffer, &r)) {
        smk_buffer_blit(gVideoBuffer, gVideoX, gVideoY, &r);
    }
    // Frames count from 0: of 100, the one at index 99 ends the clip, and the clip isn't advanced
    // past it.
    if (smk_current_frame(gVideoClip) + 1 >= smk_frame_count(gVideoClip))
        gVideoRunning = 0;
    else
        smk_next_frame(gVideoClip);
}

// Paints from back to front: the darkened screen, the frame in the centre, then the clip's current
// picture. The last is blitted after EndPaint because it goes through the clip's own buffer and
// not through this device context.
void video_paint()
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(gVideoWindow, &ps);
    blit_screen_to_dc(dc, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, 0, 0);
    if (frame_picture) {
        struct {
            BITMAPINFOHEADER header;
            RGBQUAD colours[256];
        } info = {};
        // The negative height marks the rows as running from the top down. DIB rows must be a
        // multiple of 4 bytes long, which 320 already is, so the picture needs no padding.
        info.header = {sizeof(BITMAPINFOHEADER), FRAME_W, -FRAME_H, 1, 8, BI_RGB, 0, 0, 0, 256, 0};
        memcpy(info.colours, gDibColorTable, sizeof info.colours);
        SetDIBitsToDevice(dc, SCREEN_WIDTH / 2 - FRAME_W / 2, SCREEN_HEIGHT / 2 - FRAME_H / 2, FRAME_W,
                          FRAME_H, 0, 0, 0, FRAME_H, frame_picture, reinterpret_cast<BITMAPINFO *>(&info),
                          DIB_RGB_COLORS);
    }
    EndPaint(gVideoWindow, &ps);
    if (gVideoBuffer)
        smk_buffer_blit(gVideoBuffer, gVideoX, gVideoY, nullptr);
}

// Only lowers the flag, so it can be called from inside a message handler; play_smacker_file frees
// the clip once its loop notices.
void stop_video()
{
    gVideoRunning = 0;
}

LRESULT CALLBACK video_wnd_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_CREATE:
        // Any result but -1 lets CreateWindowEx go on.
        return 1;
    case WM_DESTROY:
        gVideoRunning = 0;
        PostMessageA(nullptr, UM_VIDEO_DONE, clip_serial, 0);
        return 0;
    case WM_PAINT:
        // gVideoWindow is not set until CreateWindowExA returns, so a paint arriving before that
        // gets the default handling.
        if (window == gVideoWindow) {
            video_paint();
            return 0;
        }
        break;
    case WM_ERASEBKGND:
        // Claims the background is erased, which avoids a flash before video_paint covers the
        // window.
        return 1;
    // Ends the clip being played, not the queue: the next entry follows.
    case WM_KEYDOWN:
    case WM_CHAR:
    case WM_LBUTTONDOWN:
        stop_video();
        return 0;
    case WM_QUERYNEWPALETTE:
        return gVideoBuffer ? smk_buffer_set_palette(gVideoBuffer) : 0;
    case WM_PALETTECHANGED:
        // A window must not answer the palette change it caused itself, or it would trigger
        // another without end.
        if ((HWND)wparam != window)
            return gVideoBuffer ? smk_buffer_set_palette(gVideoBuffer) : 0;
        return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

// The restore flag serves twice: it darkens the screen at the start and puts it back at the end.
// Returns 1 if the clip was opened and played, even in part. The second argument is ignored.
int play_video_file(const char *name, int, int restore)
{
    if (NoVideos)
        return 0;
    if (!open_video_window(restore))
        return 0;
    char *path = find_data_file(name, FT_VIDEO, 5);
    if (!path) {
        system_message_box(message_text(78), name);
        close_video_window(restore);
        return 0;
    }
    int played = play_smacker_file(path);
    free(path);
    close_video_window(restore);
    return played;
}

// Empties the queue: the names and the board model's numbered entries,
// which share one count.
static void empty_video_queue()
{
    memset(gVideoClipQueue, 0, sizeof gVideoClipQueue);
    clear_board_clip_queue();
}

// The clip of queue entry i: its name, or on the board model the file of
// its clip number ("bc<number>.smk"). 0 when the entry names no clip.
static int queued_clip_name(int i, char *name, size_t size)
{
    // A name takes precedence over a number in the same entry.
    if (gVideoClipQueue[i][0]) {
        snprintf(name, size, "%s", gVideoClipQueue[i]);
        return 1;
    }
    if (HexWorldMode || gBoardClipQueue[i].clip <= 0)
        return 0;
    // Numbers are padded to two digits: 7 gives "bc07.smk".
    snprintf(name, size, "bc%02d.smk", gBoardClipQueue[i].clip);
    return 1;
}

// Plays the entries in order in a single window, and empties the queue on every way out, so clips
// that are switched off or fail don't pile up.
void play_video_queue()
{
    char name[VIDEO_QUEUE_NAME_SIZE];
    int last = -1;
    // Finds the last entry that names a clip, since empty ones may follow it. With clips in
    // entries 0 and 2 of four, last is 2 and entry 1 is skipped in the playing loop.
    for (int i = 0; i < NumVideoClips && i < MAX_VIDEO_CLIPS; i++)
        if (queued_clip_name(i, name, sizeof name))
            last = i;
    if (!GameOptions.video_clips || NoVideos || last < 0) {
        empty_video_queue();
        return;
    }
    if (!open_video_window(1)) {
        empty_video_queue();
        return;
    }
    for (int i = 0; i <= last; i++) {
        if (!queued_clip_name(i, name, sizeof name))
            continue;
        trace_log(10050, "Video Clip Name (%s)", name);
        char *path = find_data_file(name, FT_VIDEO, 8);
        // A file that can't be found ends the whole queue, as does a clip that won't open.
        if (!path)
            break;
        last_clip = i == last;
        int played = play_smacker_file(path);
        free(path);
        if (!played)
            break;
    }
    // A clip that fails to open returns before play_smacker_file resets this, and the flag would
    // then blank a later, unrelated clip.
    last_clip = 0;
    empty_video_queue();
    close_video_window(1);
    // Closing restored only the screen buffer; this brings it to the window.
    blit_screen();
}
