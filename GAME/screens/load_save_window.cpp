// The load/save window.
#include "screens/load_save_window.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <io.h>

#include "data/data_paths.h"
#include "data/save_sets.h"
#include "screens/generic_window.h"
#include "screens/map_view.h"
#include "screens/panel_layout.h"
#include "screens/screen_controls.h"
#include "screens/screen_windows.h"
#include "TOLV/tolv_services.h"
#include "screens/ui_windows.h"
#include "screens/battle_pictures.h"
#include "screens/saved_overview.h"
#include "screens/screen_services.h"
#include "board/turn_sequence.h"
#include "screens/map_hex_services.h"
#include "shell/blits.h"
#include "shell/errors.h"
#include "shell/fonts.h"
#include "shell/game_messages.h"
#include "shell/game_state.h"
#include "shell/message_texts.h"
#include "shell/mouse.h"
#include "shell/mouse_cursor_mode.h"
#include "shell/palette.h"
#include "shell/path_helpers.h"
#include "shell/screen_buffers.h"
#include "shell/sound.h"
#include "shell/sprites.h"
#include "shell/surfaces.h"
#include "shell/trace_log.h"

// Runs the window in which a saved game is chosen, named or deleted. run_load_save_window creates
// it and pumps messages until gLoadSaveResult leaves -1: 1 for a choice, 0 for going back. Keys,
// characters and control presses change the name field and the list's row, and after_input then
// redraws. The list and the controls are built in WM_CREATE and released in WM_DESTROY, while the
// name lives in static buffers so that the path can still be made once the window is gone.
int gLoadSaveMode = LOAD_SAVE_LOAD;
int gLoadSaveResult = -1;
char gLoadSaveName[LOAD_SAVE_NAME_CHARS + 1];
int gLoadSaveCursor;
SavedGameEntry *gSavedGames;
int gNumSavedGames;
UiControl *gLoadSaveControls;

// Both settings are stored by run_load_save_window before the window exists and are read when it
// draws.
static int window_remap;
// Just the pointer is kept, so the caller's string must last until the window closes.
static const char *window_default_overview;
static uint8_t *panel_picture;
static uint8_t *mouse_picture;
static uint8_t *list_picture;
static uint8_t remap_table[256];
static SpriteDesc panel_sprites[2];
static SpriteDesc scroll_sprites[5];
static SpriteDesc button_sprites[3];
static SpriteDesc frame_sprites[8];

// Each row starts with x, y, width and height in the picture. The first cell, 437 by 239, drawn at
// 100,120, covers exactly the area to 537,359 that the window repaints.
static const int32_t kPanelRects[2][SPRITE_RECT_WORDS] = {{0, 0, 437, 239, 0}, {30, 59, 184, 109, 0}};
static const int32_t kScrollRects[5][SPRITE_RECT_WORDS] = {
    {225, 59, 10, 11, 0}, {93, 249, 10, 11, 0}, {74, 249, 10, 11, 0}, {225, 158, 10, 11, 0}, {118, 249, 10, 11, 0}};
static const int32_t kButtonRects[3][SPRITE_RECT_WORDS] = {
    {0, 168, 59, 21, 0}, {60, 168, 59, 21, 0}, {120, 168, 59, 21, 0}};
static const int32_t kFrameRects[8][SPRITE_RECT_WORDS] = {
    {341, 211, 32, 32, 1}, {373, 211, 32, 3, 1}, {405, 211, 32, 32, 1}, {437, 211, 3, 32, 1},
    {440, 211, 3, 32, 1},  {443, 211, 32, 32, 1}, {475, 240, 32, 3, 1}, {507, 211, 32, 32, 1}};

// The three work pictures live while the window runs.
static void free_work_buffers()
{
    free(panel_picture);
    free(mouse_picture);
    free(list_picture);
    // Cleared pointers make a second call do nothing, which happens when WM_DESTROY has already
    // freed the pictures before the window's runner does.
    panel_picture = mouse_picture = list_picture = nullptr;
}

// Gives all three pictures or none. The runner calls it before creating the window, and the call
// in WM_CREATE then finds them in place.
static int allocate_work_buffers()
{
    if (panel_picture && mouse_picture && list_picture)
        return 1;
    free_work_buffers();
    panel_picture = static_cast<uint8_t *>(calloc(SCREEN_BYTES, 1));
    mouse_picture = static_cast<uint8_t *>(calloc(SCREEN_BYTES, 1));
    list_picture = static_cast<uint8_t *>(calloc(SCREEN_BYTES, 1));
    if (panel_picture && mouse_picture && list_picture)
        return 1;
    fatal_error(-2, "Unable to allocate the load/save window's pictures", __FILE_NAME__, __LINE__);
    free_work_buffers();
    return 0;
}

static void path_in_save_folder(char *out, int size, const char *name, const char *ext)
{
    // No separator is put between the folder and the name, so SaveGamePath must end with its own.
    snprintf(out, size, "%s%s%s", SaveGamePath, name, ext);
}

// ---- The saved-game list -----------------------------------------------

static void read_saved_game_info(SavedGameEntry *e, const char *file)
{
    char path[MAX_PATH];
    path_in_save_folder(path, sizeof path, file, "");
    FILE *f = fopen(path, "rt");
    // The entry stays in the list without its details: the caller has already set its name and a
    // turn of -1.
    if (!f) {
        fatal_error(0, "File not found", __FILE_NAME__, __LINE__);
        return;
    }
    char line[600];
    while (fgets(line, sizeof line, f)) {
        line[strcspn(line, "\r\n")] = 0;
        // A line is cut at its first equals sign: "currentturn=12" becomes the key "currentturn"
        // and the value "12". Later equals signs stay in the value, and lines without one are
        // skipped.
        char *eq = strchr(line, '=');
        if (!eq)
            continue;
        *eq = 0;
        const char *v = eq + 1;
        if (!strcmp(line, "full_filename"))
            snprintf(e->full_filename, sizeof e->full_filename, "%s", v);
        else if (!strcmp(line, "overview") && plain_file_name(v))   // never a device or a path
            snprintf(e->overview, sizeof e->overview, "%s", v);
        else if (!strcmp(line, "currentturn"))
            e->current_turn = atoi(v);
    }
    fclose(f);
}

void free_saved_game_list()
{
    free(gSavedGames);
    gSavedGames = nullptr;
    // The count must fall to 0 with the pointer, because the drawing and the commands test rows
    // against the count and not against the list.
    gNumSavedGames = 0;
}

int read_saved_game_list()
{
    finish_recent_game_save();
    // Called before the folder is searched, so that the recent save is dealt with first. The old
    // list is dropped next, which lets the function run again after a deletion.
    free_saved_game_list();
    gSavedGames = static_cast<SavedGameEntry *>(calloc(MAX_SAVED_GAMES, sizeof(SavedGameEntry)));
    if (!gSavedGames) {
        fatal_error(-2, "Unable to allocate the saved-game list", __FILE_NAME__, __LINE__);
        return 0;
    }
    char pattern[MAX_PATH];
    path_in_save_folder(pattern, sizeof pattern, "*.saf", "");
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA(pattern, &found);
    // No matching file leaves an empty list with count 0, the same result as a failed allocation.
    if (h == INVALID_HANDLE_VALUE)
        return 0;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        // Room for 200 saved games; the others are not listed.
        if (gNumSavedGames >= MAX_SAVED_GAMES)
            break;
        SavedGameEntry *e = &gSavedGames[gNumSavedGames];
        memset(e, 0, sizeof *e);
        // Stays -1 if the file cannot be opened or has no "currentturn" line.
        e->current_turn = -1;
        // The set's name is the state file's name without its ".saf".
        snprintf(e->name, sizeof e->name, "%s", found.cFileName);
        size_t n = strlen(e->name);
        // "army.saf" has 8 characters and is cut at 4 to "army". The case of the ending does not
        // matter, and a file called just ".saf" keeps its name.
        if (n > 4 && !_stricmp(e->name + n - 4, ".saf"))
            e->name[n - 4] = 0;
        read_saved_game_info(e, found.cFileName);
        // Counted once the entry is filled in, even if its details could not be read.
        gNumSavedGames++;
    } while (FindNextFileA(h, &found));
    FindClose(h);
    return gNumSavedGames;
}

void delete_saved_game(const char *name)
{
    // Every member of the set goes with it, so that no stale table is taken
    // by a later save of the same name.
    char path[MAX_PATH];
    // The whole set is named by its ".sav" path, the same form that choose tests and the runner
    // returns.
    path_in_save_folder(path, sizeof path, name, ".sav");
    delete_game_set(path);
}

int is_reserved_save_name(const char *name)
{
    // Compared without regard to case, because Windows file names do not tell "Recent" from
    // "recent".
    return !_stricmp(name, "recent") || !_stricmp(name, "old");
}

// ---- Keys, characters and commands -------------------------------------

// A saved game chosen from the list whose name is longer than the field:
// its whole name stands while the field shows its first seven characters.
static char chosen_name[LIST_TEXT_SIZE];

const char *load_save_file_name()
{
    // The long name holds as long as the field still equals its visible beginning. With
    // "longname1" chosen the field reads "longnam" and the whole name is returned; after a
    // backspace it reads "longna", the lengths differ, and the field itself is the name.
    size_t n = strlen(gLoadSaveName);
    if (chosen_name[0] && n == (strlen(chosen_name) < LOAD_SAVE_NAME_CHARS ? strlen(chosen_name) : LOAD_SAVE_NAME_CHARS) &&
        !strncmp(chosen_name, gLoadSaveName, n))
        return chosen_name;
    return gLoadSaveName;
}

// Fills both names together: chosen_name with the whole text, the field with as much as fits. An
// empty name therefore clears both, and no earlier choice is left behind.
static void set_name(const char *name)
{
    snprintf(chosen_name, sizeof chosen_name, "%s", name);
    snprintf(gLoadSaveName, sizeof gLoadSaveName, "%s", name);
    gLoadSaveCursor = (int)strlen(gLoadSaveName);
}

// The result may be null, so callers test it before reading the row.
static UiControl *list_box()
{
    return find_ui_control(gLoadSaveControls, LOAD_SAVE_LIST);
}

// Accepts the name by setting gLoadSaveResult to 1, which ends the runner's loop. Nothing is
// loaded or saved here. On an empty name or a refusal the result stays -1 and the window stays
// open.
static void choose()
{
    if (!gLoadSaveName[0])
        return;
    if (gLoadSaveMode == LOAD_SAVE_SAVE) {
        // The test uses the full name, not the shortened text of the field.
        if (is_reserved_save_name(load_save_file_name())) {
            game_message(102, 0, 0, "",
                         "The names \"recent\" and \"old\" belong to the automatic saves.\n"
                         "Please choose another name.");
            return;
        }
        gLoadSaveResult = 1;
        return;
    }
    char path[MAX_PATH];
    path_in_save_folder(path, sizeof path, load_save_file_name(), ".sav");
    // Loading needs a file that can be opened, so the ".sav" is opened for reading and closed at
    // once as a test.
    FILE *f = fopen(path, "rb");
    if (f) {
        fclose(f);
        gLoadSaveResult = 1;
    } else {
        game_message(102, 0, 0, "", "File not Found");
    }
}

void load_save_key(int vk)
{
    switch (vk) {
    case VK_RETURN:
        choose();
        break;
    case VK_ESCAPE:
        gLoadSaveResult = 0;
        break;
    case VK_END:
        gLoadSaveCursor = (int)strlen(gLoadSaveName);
        break;
    case VK_HOME:
        gLoadSaveCursor = 0;
        break;
    case VK_DELETE: {
        int n = (int)strlen(gLoadSaveName);
        // The count takes the end of the string along: in "abcd" with the cursor at 1, three bytes
        // move and "acd" remains. With the cursor at the end there is nothing to remove.
        if (gLoadSaveCursor < n)
            memmove(gLoadSaveName + gLoadSaveCursor, gLoadSaveName + gLoadSaveCursor + 1,
                    n - gLoadSaveCursor);
        break;
    }
    default:
        break;
    }
}

void load_save_char(int ch)
{
    if (ch == '\b') {
        if (gLoadSaveCursor > 0) {
            gLoadSaveCursor--;
            gLoadSaveName[gLoadSaveCursor] = 0;
        }
        return;
    }
    // The range is tested first because isalnum is defined for byte values and EOF alone. Letters
    // and digits pass, so dots, separators and wildcards cannot be typed into a file name.
    if (ch < 0 || ch > 255 || !isalnum(ch))
        return;
    if (gLoadSaveCursor >= LOAD_SAVE_NAME_CHARS)
        return;
    int n = (int)strlen(gLoadSaveName);
    // Typing overwrites: after Home, an x turns "abcd" into "xbcd".
    gLoadSaveName[gLoadSaveCursor] = (char)ch;
    // A new end is needed only when the character went past the old text. The cursor is below
    // LOAD_SAVE_NAME_CHARS here, so the end falls at the latest on the field's last byte.
    if (gLoadSaveCursor >= n)
        gLoadSaveName[gLoadSaveCursor + 1] = 0;
    gLoadSaveCursor++;
}

void load_save_command(int command)
{
    switch (command) {
    case LOAD_SAVE_DELETE: {
        if (!gLoadSaveName[0])
            break;
        int answer = game_message(102, 0, 4, message_text(377), "%s", message_text(427));
        // Any answer other than yes leaves the files, the list and the name alone.
        if (answer != IDYES)
            break;
        delete_saved_game(load_save_file_name());
        // The list is read again from the folder and the box gets the new count before the row is
        // tested, since the row may now lie past the end.
        read_saved_game_list();
        UiControl *box = list_box();
        set_list_box_count(box, gNumSavedGames);
        // The selection stays on its row number. With 4 games left, row 2 takes the name that now
        // stands there, while row 4 is past the end, so the selection and the name are cleared.
        int row = box ? box->value : -1;
        if (row >= gNumSavedGames && box)
            box->value = -1;
        if (row >= 0 && row < gNumSavedGames)
            set_name(gSavedGames[row].name);
        else
            set_name("");
        break;
    }
    case LOAD_SAVE_BACK:
        gLoadSaveResult = 0;
        break;
    case LOAD_SAVE_CHOOSE:
        choose();
        break;
    case LOAD_SAVE_LIST: {
        UiControl *box = list_box();
        // A box without a selection holds a row below 0, and the name then stays as typed.
        if (box && box->value >= 0 && box->value < gNumSavedGames)
            set_name(gSavedGames[box->value].name);
        break;
    }
    default:
        break;
    }
}

// ---- Drawing -------------------------------------------------------------

static void draw_entry_name(UiControl *list, const ClipRect *row, FontRecord *font, int item)
{
    // The list box calls this for each row it draws; a row without a saved game behind it stays
    // empty.
    if (item >= 0 && item < gNumSavedGames)
        draw_list_row_text(list, row, font, item, gSavedGames[item].name);
}

// Draws into the back buffer and shows nothing itself; WM_PAINT copies the area to the window.
static void draw_window()
{
    if (!gScreenBuffer)
        return;
    PutSprite(0, panel_sprites, gScreenBuffer, 100, 120, nullptr, __FILE_NAME__, __LINE__);
    ClipRect title = {120, 134, 345, 150};
    draw_text_in_rect(-1, gLoadSaveMode == LOAD_SAVE_SAVE ? "Save Game" : "Load a Game",
                      gDescriptionFont, gScreenBuffer, &title, 1);
    UiControl *box = list_box();
    const uint8_t *remap = window_remap ? remap_table : nullptr;
    // A selected game shows its own title, turn and overview. The caller's default overview
    // appears only while no row is selected.
    if (box && box->value >= 0 && box->value < gNumSavedGames) {
        const SavedGameEntry &e = gSavedGames[box->value];
        ClipRect name_rect = {345, 310, 537, 330};
        draw_text_in_rect(-1, e.full_filename, gSmallFont, gScreenBuffer, &name_rect, 1);
        char turn[32];
        snprintf(turn, sizeof turn, "Turn %d", e.current_turn);
        ClipRect turn_rect = {345, 330, 537, 350};
        draw_text_in_rect(-1, turn, gSmallFont, gScreenBuffer, &turn_rect, 1);
        if (e.overview[0]) {
            char path[MAX_PATH];
            path_in_save_folder(path, sizeof path, e.overview, "");
            show_saved_overview(path, 366, 150, frame_sprites, remap);
        }
    } else if (window_default_overview) {
        show_saved_overview(window_default_overview, 366, 150, frame_sprites, remap);
    }
    ClipRect name_rect = {132, 161, 313, 170};
    draw_text_in_rect(-1, gLoadSaveName, button_font, gScreenBuffer, &name_rect, 0);
    // Room for a full name, the cursor mark after it and the end of the string.
    char with_cursor[LOAD_SAVE_NAME_CHARS + 2];
    snprintf(with_cursor, sizeof with_cursor, "%s", gLoadSaveName);
    if (gLoadSaveCursor >= 0 && gLoadSaveCursor <= LOAD_SAVE_NAME_CHARS) {
        // With the cursor behind the text the mark would overwrite the end, so a new end is set
        // one place further: "abc" with cursor 3 gets its end at 4 and the mark at 3. Inside the
        // text the mark stands in for the character under the cursor.
        if (gLoadSaveCursor >= (int)strlen(with_cursor))
            with_cursor[gLoadSaveCursor + 1] = 0;
        with_cursor[gLoadSaveCursor] = '`';
    }
    draw_text_in_rect(-1, with_cursor, button_font, gScreenBuffer, &name_rect, 0);
    draw_ui_controls(gLoadSaveControls);
}

static void build_controls()
{
    // Built at each opening, because the caption number of the last button depends on the mode:
    // 426 for saving, 410 for loading.
    int32_t buttons[3][PUSH_BUTTON_WORDS] = {
        {10, 120, 320, 59, 21, 0, 0, LOAD_SAVE_DELETE, 425, 2},
        {11, 203, 320, 59, 21, 0, 0, LOAD_SAVE_BACK, 244, 2},
        {13, 285, 320, 59, 21, 0, 0, LOAD_SAVE_CHOOSE, gLoadSaveMode == LOAD_SAVE_SAVE ? 426 : 410, 2},
    };
    static const ListItemDrawer drawers[1] = {draw_entry_name};
    static const int32_t list[1][LIST_BOX_WORDS] = {{LOAD_SAVE_LIST, 130, 179, 184, 110, LOAD_SAVE_LIST, 325, 0}};
    // Each call takes the chain of controls so far and returns the new one, so the result must be
    // stored before the next call. The button and scroll cells must already be defined by
    // load_pictures.
    gLoadSaveControls = add_push_buttons(nullptr, &buttons[0][0], gScreenBuffer, button_sprites, 3);
    gLoadSaveControls = add_list_boxes(gLoadSaveControls, &list[0][0], list_picture, scroll_sprites, 1, drawers);
}

static void load_pictures()
{
    // A picture that is missing has been reported; its cells stay blank.
    load_screen_picture("panel.lbm", panel_picture, 1);
    define_sprites_from_rects(panel_sprites, &kPanelRects[0][0], panel_picture, 2);
    define_sprites_from_rects(scroll_sprites, &kScrollRects[0][0], panel_picture, 5);
    // This picture also fills the working palette, so its colours replace those of the panel
    // loaded before it.
    load_screen_picture("mouse01.lbm", mouse_picture, 1);
    define_sprites_from_rects(button_sprites, &kButtonRects[0][0], mouse_picture, 3);
    define_sprites_from_rects(frame_sprites, &kFrameRects[0][0], mouse_picture, 8);
    // Starts with each colour mapped to itself, so a missing remap picture changes no colour.
    for (int i = 0; i < 256; i++)
        remap_table[i] = (uint8_t)i;
    // The loader writes a whole 640 by 480 picture, so it needs a buffer of that size even though
    // the table is just the first 256 bytes.
    uint8_t *scratch = static_cast<uint8_t *>(calloc(SCREEN_BYTES, 1));
    if (scratch) {
        if (load_screen_picture("remap.lbm", scratch, 0) == 0)
            memcpy(remap_table, scratch, 256);
        free(scratch);
    }
    // The list box restores its rows from the panel as drawn at 100,120.
    PutSprite(0, panel_sprites, list_picture, 100, 120, nullptr, __FILE_NAME__, __LINE__);
}

static void after_input(HWND window)
{
    draw_window();
    RECT r = {100, 120, 537, 359};
    // The rectangle is the panel's area, 437 by 239 from 100,120. The focus is then taken back so
    // that the next key comes to this window and not to one that took it meanwhile.
    InvalidateRect(window, &r, FALSE);
    SetFocus(window);
}

LRESULT CALLBACK load_save_wnd_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    // The controls see the mouse first; the hit test's answer is the
    // mouse layer's, every other message they took ends here.
    LRESULT took = ui_controls_mouse(gLoadSaveControls, window, message, wparam, lparam);
    // A hit test answer is a value Windows needs, so it is returned as it is and not turned into 0
    // like the others.
    if (message == WM_NCHITTEST)
        return took;
    if (took)
        return 0;
    switch (message) {
    case WM_CREATE:
        // The name is static and would otherwise still hold the text of the previous opening.
        gLoadSaveName[0] = 0;
        gLoadSaveCursor = 0;
        chosen_name[0] = 0;
        // Answering -1 to WM_CREATE makes CreateWindowExA fail, and the runner then treats the
        // window as cancelled.
        if (!allocate_work_buffers())
            return -1;
        // The order matters: the controls use the cells and the list picture made here, and the
        // count of saved games can be set only once the list box exists.
        load_pictures();
        build_controls();
        read_saved_game_list();
        set_list_box_count(list_box(), gNumSavedGames);
        // Disabling the main window keeps clicks and keys away from it while this one is open;
        // WM_DESTROY enables it again.
        if (hwndMain && IsWindowEnabled(hwndMain))
            EnableWindow(hwndMain, FALSE);
        ShowWindow(window, SW_SHOW);
        EnableWindow(window, TRUE);
        SetFocus(window);
        return 0;
    case WM_DESTROY:
        free_saved_game_list();
        gLoadSaveControls = free_ui_controls(gLoadSaveControls);
        free_work_buffers();
        if (gScreenBuffer && !ShuttingDown) {
            memset(gScreenBuffer, 0, SCREEN_BYTES);
            blit_screen();
        }
        if (hwndMain && !IsWindowEnabled(hwndMain)) {
            EnableWindow(hwndMain, TRUE);
            InvalidateRect(hwndMain, nullptr, FALSE);
        }
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        // BeginPaint and EndPaint run even when nothing is drawn; without them the area would stay
        // invalid and WM_PAINT would keep coming.
        if (!ShuttingDown && gScreenBuffer) {
            select_game_palette(dc);
            draw_window();
            blit_screen_rect(100, 120, 537, 359, 100, 120);
        }
        EndPaint(window, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case UM_REFRESH_PANEL:
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    // Editing and command keys are handled here, text in WM_CHAR. Return and Escape also arrive
    // there as characters, and load_save_char drops them because they are neither letters nor
    // digits.
    case WM_KEYDOWN:
        load_save_key((int)wparam);
        after_input(window);
        return 0;
    case WM_CHAR:
        load_save_char((int)wparam);
        after_input(window);
        return 0;
    case UM_CONTROL_PRESSED:
        load_save_command((int)wparam);
        after_input(window);
        return 0;
    case WM_MOUSEMOVE:
        return 0;   // the controls gave it to the mouse layer
    default:
        return DefWindowProcA(window, message, wparam, lparam);
    }
}

// Returns 1 for a choice, 0 when cancelled or not opened, and -1 when the program is ending.
// out_path is written on 1 alone, may be null, and must otherwise have room for MAX_PATH
// characters.
int run_load_save_window(HWND parent, char *out_path, int mode, int cursor_shape, int remap,
                         const char *default_overview)
{
    if (hwndLoadSave) {
        trace_log(LOG_TRACE, "Trying to put up a message box with one already up\n");
        assert_failed(0, "hwndLoadSave == NULL", __FILE_NAME__, __LINE__);
        return 0;
    }
    gLoadSaveMode = mode;
    gLoadSaveCursorShape = cursor_shape;
    window_remap = remap;
    window_default_overview = default_overview;
    HWND overview = hwndOverview;
    int overview_hidden = 0;
    // The overview is hidden only if it was visible, and the mark makes sure that it reappears at
    // the end in that case alone.
    if (overview && IsWindowVisible(overview)) {
        ShowWindow(overview, SW_HIDE);
        overview_hidden = 1;
        blit_screen();
    }
    if (!allocate_work_buffers())
        return 0;

    // Must be reset before the window is created, because the loop below runs as long as it is -1.
    gLoadSaveResult = -1;
    int quit = 0;
    WPARAM quit_code = 0;
    // WM_CREATE runs inside this call, so the mode and the settings above have to be stored by
    // now. Without a parent the window becomes a popup.
    hwndLoadSave = CreateWindowExA(0, "LoadSaveClass", "", parent ? WS_CHILD : WS_POPUP, 0, 0, 640, 440, parent, nullptr,
                                   GetModuleHandleA(nullptr), nullptr);
    if (!hwndLoadSave) {
        assert_failed(0, "hwndLoadSave != NULL", __FILE_NAME__, __LINE__);
        gLoadSaveResult = 0;
    } else {
        // The cursor mode is put back after the loop, and the hiding of the game's cursor is
        // paired with show_mouse_cursor there.
        int old_mode = gMouseCursorMode;
        gMouseCursorMode = 6;
        refresh_mouse_cursor();
        hide_mouse_cursor();
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
        ShowWindow(hwndLoadSave, SW_SHOW);
        UpdateWindow(hwndLoadSave);
        SetForegroundWindow(hwndLoadSave);
        SetFocus(hwndLoadSave);
        while (gLoadSaveResult == -1) {
            MSG msg;
            // With no message waiting the program's idle work goes on, and the short sleep keeps
            // the loop from using a whole processor.
            if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                main_idle_step(0);
                Sleep(1);
                continue;
            }
            // PeekMessageA has taken the message out of the queue, so its exit code is kept and
            // posted again once the window has been cleaned up.
            if (msg.message == WM_QUIT) {
                quit = 1;
                quit_code = msg.wParam;
                break;
            }
            music_refill();
            // Other windows get their paint messages, so that they can redraw while this one is
            // open. Their remaining messages are dropped, which keeps input from reaching them.
            if (msg.hwnd == hwndLoadSave || msg.message == WM_PAINT || msg.message == WM_NCPAINT ||
                msg.message == WM_ERASEBKGND) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            } else {
                main_idle_step(0);
            }
        }
        show_mouse_cursor();
        gMouseCursorMode = old_mode;
        refresh_mouse_cursor();
        // WM_DESTROY is handled inside this call and frees the list, so nothing after it may use
        // gSavedGames.
        DestroyWindow(hwndLoadSave);
        hwndLoadSave = nullptr;
    }
    // The pictures are still held here if the window could not be created; after a normal run they
    // are already gone and the call does nothing.
    free_work_buffers();
    // Back on the battle screen: the whole main-screen picture again, then
    // the map and the panels over it, so that no black is left where the
    // window lay.
    if (!ShuttingDown && HexWorldMode && (CurrentPhase == 928 || CurrentPhase == 929) && gScreenBuffer &&
        gBackgroundPicture) {
        memcpy(gScreenBuffer, gBackgroundPicture, SCREEN_BYTES);
        refresh_panel_windows();
        request_map_redraw(1);
        if (TopLevelWindow)
            InvalidateRect(TopLevelWindow, nullptr, FALSE);
    }
    if (overview_hidden) {
        ShowWindow(overview, SW_SHOW);
        // The overview was hidden while the screen changed, so it is told to redraw after it is
        // shown.
        SendMessageA(overview, UM_REDRAW, 0, 0);
        request_map_redraw(1);
    }
    // The end of the program overrides the result, which may still be -1 because the loop was left
    // early.
    int result = quit ? -1 : gLoadSaveResult;
    // The name comes from the static buffers, not from the freed list, so a long chosen name is
    // still complete here.
    if (result == 1 && out_path)
        snprintf(out_path, MAX_PATH, "%s%s.sav", SaveGamePath, load_save_file_name());
    // The loop must not swallow the program's end.
    if (quit)
        PostQuitMessage((int)quit_code);
    return result;
}
