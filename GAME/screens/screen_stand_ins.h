// Stand-in: declarations that the screens around the battle call and that
// other subsystems have not provided yet on this branch. Each group names
// its owner; the definitions are least bodies in stand_in_*.cpp. When the
// owner's header lands, include it instead and delete the matching group
// here and its stand-in file.
#pragma once
#include <cstdint>
#include <windows.h>

struct SpriteDesc;
struct FontRecord;
struct ClipRect;

// ---- UI controls (shell/ui_controls.h) --------------------------------
constexpr UINT UM_REFRESH_PANEL = 1283;
constexpr UINT UM_CONTROL_TICK = 1285;
constexpr UINT UM_CONTROL_ENTER = 1286;
constexpr UINT UM_CONTROL_LEAVE = 1287;
constexpr UINT UM_CONTROL_PRESSED = 1288;
constexpr UINT UM_REDRAW = 1290;

struct UiControl;
typedef void (*ListItemDrawer)(UiControl *list, const ClipRect *row, FontRecord *font, int item);

struct UiControl {
    UiControl *next;
    int32_t type;        // 0 push, 1 shaped, 2 list box, 3 scroll bar, 4 hot spot, 5 repeat
    int32_t x, y, w, h;
    int32_t id;
    int32_t min, max;
    int32_t value;
    int32_t enabled;
    uint32_t last_tick;
    uint8_t *background;
    intptr_t aux1;       // latch flag / item drawer / scroll bar sprites
    intptr_t aux2;       // command / page size
    intptr_t aux3;       // first sprite / row height / held part / hot colour
    intptr_t aux4;       // caption / scroll bar of a list / list of a bar
    intptr_t aux5;       // caption style / bar style / hint text
    int32_t hover_shape;
    int32_t normal_shape;
};

int ui_controls_mouse(UiControl *list, HWND window, UINT message, WPARAM wparam, LPARAM lparam);
void draw_ui_controls(UiControl *list);
void redraw_ui_control(UiControl *control);
UiControl *find_ui_control(UiControl *list, int id);
int set_ui_control_value(UiControl *control, int value);
int set_ui_control_enabled(UiControl *control, int flag);
UiControl *free_ui_controls(UiControl *list);
void set_list_box_count(UiControl *list_box, int count);
void blit_rect_to_window(int left, int top, int right, int bottom);

// ---- Mouse areas and cursor (shell/mouse.h) ---------------------------
extern int gScreenCursorShape;
extern int gLoadSaveCursorShape;
int add_mouse_click_area(int id, int x1, int y1, int x2, int y2, int flag, int ignored, HWND window);
int add_mouse_msgbar_area(HWND window, int hint, int x1, int y1, int x2, int y2);
int add_mouse_cursor_area(HWND window, int shape, int x1, int y1, int x2, int y2);
void clear_mouse_click_areas();
int find_mouse_click_area(int x, int y, HWND window, int *index);
LRESULT mouse_window_hook(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// The picture "mouse01.lbm", loaded once (null when it cannot be read).
extern uint8_t *gCursorSheet;
uint8_t *load_cursor_sheet();

// ---- Top-level window and phases (TOLV/main_window.h, shell) ----------
extern int BlackScreenPending;
extern int game_in_progress;
// Runs the Options dialog 190 over the owner.
void run_options_dialog(HWND owner);

// ---- Battle screen (screens: map view, sprites, overview) -------------
void load_ui_sprites();
// A saved overview picture in a 150 by 150 box at (x, y), framed by the
// eight frame pieces when given, through the remap table when given.
int show_saved_overview(const char *path, int x, int y, SpriteDesc *frame, const uint8_t *remap);
// The leader portraits (112 cells, the first half side 0).
extern SpriteDesc *gLeaderPortraitSprites;
extern int gNumLeaderPortraits;

// ---- Campaign files and battle flow (data) ----------------------------
constexpr int CAMPAIGN_TEXT_SIZE = 260;
constexpr int CAMPAIGN_DESC_SIZE = 2000;
struct CampaignRecord {
    char campaign[CAMPAIGN_TEXT_SIZE];
    char fullname[CAMPAIGN_TEXT_SIZE];
    char description[CAMPAIGN_DESC_SIZE];
    char portrait[CAMPAIGN_TEXT_SIZE];
    char database[CAMPAIGN_TEXT_SIZE];
    int32_t curr_battle;
    char curr_battle_name[CAMPAIGN_TEXT_SIZE];
    int32_t player_side;
};
extern CampaignRecord gCampaign;
constexpr int MAX_BATTLE_RESULTS = 50;
struct BattleResultList {
    int32_t count;
    char names[MAX_BATTLE_RESULTS][50];
    int32_t levels[MAX_BATTLE_RESULTS];
};
extern BattleResultList gBattleResultList;
struct CampaignTotals {
    int32_t camp_killed[2];
    int32_t camp_wounded[2];
    int32_t camp_VPs[2];
};
extern CampaignTotals gCampaignTotals;
constexpr int NEXT_BATTLE_NAMES_SIZE = 260;
extern char gNextBattleNames[NEXT_BATTLE_NAMES_SIZE];

// 0 read, -1 when the file cannot be opened.
int read_campaign_file(CampaignRecord *record, const char *file_name);
// The first battle of the campaign's flow file into out; 0, or -1.
int find_first_battle(char *out, int size);
// The next-battle text for the level and the narrative number; 0, or -1.
int find_next_battle(int level, char *next, int size, int *narrative);
// The narrative text (a static buffer; "" when none).
const char *read_campaign_text(const char *database, int number);
void choose_next_battle_name(const char *next);
void set_battle_result_level(int level);
void update_orgs_from_units();
void write_hospital_reports();
// Save sets: 0 on success.
int load_game_set(const char *path);

// ---- Board model (board) ----------------------------------------------
int start_loaded_battle(const char *file, int saved_game);
