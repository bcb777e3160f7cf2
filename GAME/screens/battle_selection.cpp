// The battle and campaign selection screen.
#include "screens/battle_selection.h"
#include "shell/option_dialogs.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "data/battle_info.h"
#include "data/campaign_catalogue.h"
#include "data/campaign_database.h"
#include "data/campaign_files.h"
#include "data/data_paths.h"
#include "data/scenario_info.h"
#include "modem/modem_game.h"
#include "modem/modem_session.h"
#include "rules/order_bus.h"
#include "screens/generic_window.h"
#include "screens/load_save_window.h"
#include "screens/scenario_description.h"
#include "screens/screen_controls.h"
#include "screens/panel_layout.h"
#include "screens/battle_pictures.h"
#include "screens/saved_overview.h"
#include "screens/screen_services.h"
#include "board/turn_sequence.h"
#include "screens/title_screen.h"
#include "shell/blits.h"
#include "shell/fonts.h"
#include "shell/game_messages.h"
#include "shell/game_state.h"
#include "shell/message_texts.h"
#include "shell/mouse.h"
#include "shell/palette.h"
#include "shell/pictures.h"
#include "shell/phases.h"
#include "shell/program_state.h"
#include "shell/sprites.h"
#include "shell/surfaces.h"

// Lets the player pick a side and a scenario or campaign, and prepares the game from that choice.
// Clicks reach ui_controls_mouse first and come back as UM_CONTROL_PRESSED; on_command turns those
// that affect the game into orders, and the battle_select_ functions check the values and make the
// change. The lists hold indices into ScenarioList or gCampaignList, so battle_select_selection
// translates a row before a description, picture or start can use it. One window serves both
// screens, told apart by CurrentPhase. Its controls live from WM_CREATE to WM_DESTROY.
int gSetupMachineId;
// -1 until a flag is chosen, then 0 or 1. Start refuses to go on with -1.
int BattleSelectSide = -1;
// Entries are indices into ScenarioList, sorted by name. They hold good only until ScenarioList is
// filled anew; then build_scenario_lists has to run again.
int gHistoricalList[SELECT_LIST_ROOM];
int gNumHistorical;
int gAlternateList[SELECT_LIST_ROOM];
int gNumAlternate;
CampaignRecord *gCampaignList;
// Maps a row of the campaign list to its record in gCampaignList. Sorting moves these indices
// only, and the records stay in the order they were read.
int gCampaignOrder[SELECT_LIST_ROOM];
int gNumCampaigns;
// The chain of this screen's controls, extended by the add_ calls of set_up_screen and released in
// WM_DESTROY.
UiControl *gSelectControls;

// While set, this name goes before the picture of the selected campaign. It points to literal
// text, so nothing has to free it.
static const char *campaign_picture_override;   // "loadsave.mrt" before the load window

// Sprite slots.
enum {
    SPR_BUTTONS = 0,      // 16 button and flag images
    NUM_BUTTON_IMAGES = 16,
};
static SpriteDesc button_sprites[NUM_BUTTON_IMAGES];
static SpriteDesc scroll_sprites[5];
static SpriteDesc frame_sprites[8];
static SpriteDesc picture_frame[1];
static SpriteDesc sheet_frames[4];   // list 1, description, list 2, message

// Each row starts with left, top, width and height on the sheet. Images 0 to 7 belong to the push
// buttons, those from 8 to the flag of side 0 and those from 12 to the flag of side 1.
static const int32_t kButtonImages[NUM_BUTTON_IMAGES][SPRITE_RECT_WORDS] = {
    {10, 371, 86, 27, 0},  {10, 306, 86, 27, 0},  {10, 403, 86, 27, 0},  {10, 338, 86, 27, 0},
    {544, 371, 86, 27, 0}, {544, 306, 86, 27, 0}, {544, 403, 86, 27, 0}, {544, 338, 86, 27, 0},
    {28, 23, 82, 64, 1},   {114, 23, 82, 64, 1},  {201, 23, 82, 64, 1},  {269, 100, 82, 64, 1},
    {291, 20, 84, 72, 1},  {381, 19, 84, 72, 1},  {473, 20, 84, 72, 1},  {270, 168, 84, 72, 1},
};
static const int32_t kScrollImages[5][SPRITE_RECT_WORDS] = {
    {216, 129, 10, 11, 0}, {306, 254, 10, 11, 0}, {284, 254, 10, 11, 0}, {216, 228, 10, 11, 0}, {331, 254, 10, 11, 0}};
static const int32_t kFramePieces[8][SPRITE_RECT_WORDS] = {
    {341, 249, 32, 32, 1}, {373, 249, 32, 3, 1}, {405, 249, 32, 32, 1}, {437, 249, 3, 32, 1},
    {440, 249, 3, 32, 1},  {443, 249, 32, 32, 1}, {475, 278, 32, 3, 1}, {507, 249, 32, 32, 1}};
static const int32_t kPictureFrame[1][SPRITE_RECT_WORDS] = {{241, 98, 157, 157, 0}};
static const int32_t kSheetFrames[4][SPRITE_RECT_WORDS] = {
    {10, 101, 228, 152, 0}, {104, 267, 432, 79, 0}, {401, 101, 228, 152, 0}, {104, 351, 432, 79, 0}};

// The button faces are blank: the controls draw their labels.
static const int32_t kPushButtons[3][PUSH_BUTTON_WORDS] = {
    {20, 10, 371, 86, 27, 0, 0, 1, 408, 1},    // Options
    {21, 10, 403, 86, 27, 0, 2, 2, 409, 1},    // Back
    {22, 544, 403, 86, 27, 0, 6, 4, 411, 1},   // Start
};
// Command 3 lies between Back and Start. The button has a table of its own because set_up_screen
// adds it only for some game types.
static const int32_t kLoadButton[1][PUSH_BUTTON_WORDS] = {{23, 544, 371, 86, 27, 0, 4, 3, 410, 1}};
// The ids 3 and 4 are 3 + side, and the commands 5 and 6 are 5 + side. battle_select_set_side and
// on_command calculate with these numbers, so table and code have to change together.
static const int32_t kFlags[2][PICTURE_BUTTON_WORDS] = {
    {3, 70, 22, 82, 64, 0, 8, 5},
    {4, 473, 20, 84, 72, 0, 12, 6},
};
// The ids 1 and 2 are what list_control, list_count and draw_list_item go by. SELECT_LIST_1 and
// SELECT_LIST_2 are command numbers, which on_command and battle_select_list_click map to the ids.
static const int32_t kList1[1][LIST_BOX_WORDS] = {{1, 21, 129, 184, 110, SELECT_LIST_1, 216, 0}};
static const int32_t kList2[1][LIST_BOX_WORDS] = {{2, 412, 129, 184, 110, SELECT_LIST_2, 607, 0}};

// Asks CurrentPhase on each call instead of keeping the answer, so the screen's code switches
// between campaigns and scenarios as soon as the phase changes.
static int campaign_screen()
{
    return CurrentPhase == PHASE_CAMPAIGN_SELECTION;
}

// These game types get the Load button in set_up_screen and the lower sheet in paint_screen. Both
// ask here, so that the two appear together.
int is_editor_or_campaign_game()
{
    return GameType == 3 || (GameType >= 10 && GameType <= 15);
}

// ---- Lists -----------------------------------------------------------------

int compare_scenario_names(const void *a, const void *b)
{
    // qsort passes pointers to list entries, and the entries are indices: the names are found
    // through ScenarioList, which has to be filled first. Case makes no difference to the order.
    int ia = *static_cast<const int *>(a), ib = *static_cast<const int *>(b);
    return _stricmp(ScenarioList[ia].full_filename, ScenarioList[ib].full_filename);
}

int compare_campaign_names(const void *a, const void *b)
{
    int ia = *static_cast<const int *>(a), ib = *static_cast<const int *>(b);
    return _stricmp(gCampaignList[ia].fullname, gCampaignList[ib].fullname);
}

int build_scenario_lists()
{
    gNumHistorical = gNumAlternate = 0;
    // Has to come first, because the loop and both sorts read ScenarioList.
    gScenarioListCount = list_scenario_files();
    for (int i = 0; i < gScenarioListCount; i++) {
        if (ScenarioList[i].f_historical) {
            // A scenario beyond the room of its list is not shown, but it still counts in the
            // returned number.
            if (gNumHistorical < SELECT_LIST_ROOM)
                gHistoricalList[gNumHistorical++] = i;
        } else if (gNumAlternate < SELECT_LIST_ROOM) {
            gAlternateList[gNumAlternate++] = i;
        }
    }
    qsort(gHistoricalList, gNumHistorical, sizeof(int), compare_scenario_names);
    qsort(gAlternateList, gNumAlternate, sizeof(int), compare_scenario_names);
    // During a hex-world battle the objectives show the battle in play: a
    // campaign's battle or a loaded game was not chosen from this list.
    if (game_in_progress && HexWorldMode == 1 && gBattleInfo.filename[0])
        for (int i = 0; i < gScenarioListCount; i++)
            if (_stricmp(ScenarioList[i].filename, gBattleInfo.filename) == 0) {
                gScenarioListCurrent = i;
                break;
            }
    return gScenarioListCount;
}

// The base of a file name, without folder and extension, into out.
static void file_base(const char *name, char *out, size_t size)
{
    // The last backslash ends the folder: maps\first.scf gives first. The dot is looked for in
    // out, after that cut, so a dot in a folder name does no harm and the source name stays as it
    // was.
    const char *slash = strrchr(name, '\\');
    snprintf(out, size, "%s", slash ? slash + 1 : name);
    if (char *dot = strrchr(out, '.'))
        *dot = 0;
}

// Matches by base name: a listed first.scf belongs to the catalogue battle whose data file is
// first.scn, in whatever folder and case. Entries without a file or with another extension are
// passed over. -1 means that there is no such battle or that the index lies outside the list.
int board_battle_of_listed(int index)
{
    if (!ScenarioList || index < 0 || index >= gScenarioListRoom)
        return -1;
    char base[sizeof ScenarioList[0].filename];
    file_base(ScenarioList[index].filename, base, sizeof base);
    for (int i = 0; i < NumOfBattles; i++) {
        const char *file = gCatalogueBattles[i].data_file;
        if (!file)
            continue;
        char other[MAX_PATH];
        file_base(file, other, sizeof other);
        const char *dot = strrchr(file, '.');
        if (dot && _stricmp(dot, ".scn") == 0 && _stricmp(other, base) == 0)
            return i;
    }
    return -1;
}

// The reverse of board_battle_of_listed: takes a catalogue number and gives the ScenarioList
// index, or -1. It tries the listed scenarios one by one and fills the list first if there is none
// yet.
int find_listed_board_battle(int battle)
{
    if (!ScenarioList)
        build_scenario_lists();
    for (int i = 0; i < gScenarioListCount; i++)
        if (board_battle_of_listed(i) == battle)
            return i;
    return -1;
}

int build_campaign_list()
{
    gNumCampaigns = 0;
    // Allocated once and used again until free_selection_lists releases it. When memory is short,
    // the list stays empty and 0 is returned.
    if (!gCampaignList)
        gCampaignList = static_cast<CampaignRecord *>(calloc(SELECT_LIST_ROOM, sizeof(CampaignRecord)));
    if (!gCampaignList)
        return 0;
    WorkingFolder wf;
    // The search pattern and the names it finds carry no folder, so the working folder has to stay
    // at CampaignPath until the last file is read.
    enter_data_folder(&wf, CampaignPath);
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA("*.cmp", &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                continue;
            if (gNumCampaigns >= SELECT_LIST_ROOM)
                break;   // room for 200 campaigns
            // The count rises only after a good read, so a file that fails leaves its slot to the
            // next one and the list has no gaps.
            if (read_campaign_file(&gCampaignList[gNumCampaigns], fd.cFileName) == 0) {
                gCampaignOrder[gNumCampaigns] = gNumCampaigns;
                gNumCampaigns++;
            }
        } while (FindNextFileA(h, &fd));
        FindClose(h);
    }
    leave_data_folder(&wf);
    qsort(gCampaignOrder, gNumCampaigns, sizeof(int), compare_campaign_names);
    return gNumCampaigns;
}

// ScenarioList is not released here, because battle_select_start leaves the chosen battle in it
// under gScenarioListCurrent.
void free_selection_lists()
{
    gNumHistorical = gNumAlternate = 0;
    free(gCampaignList);
    gCampaignList = nullptr;
    gNumCampaigns = 0;
}

static UiControl *list_control(int id)
{
    return find_ui_control(gSelectControls, id);
}

// Gives the bound for clicked entries. A list that is not on the screen counts 0 items, so no
// entry passes the check.
static int list_count(int id)
{
    if (campaign_screen())
        return id == 1 ? gNumCampaigns : 0;
    return id == 1 ? gNumHistorical : id == 2 ? gNumAlternate : 0;
}

// Turns the selected row into an index of the records themselves: with row 0 chosen in the second
// list and gAlternateList[0] at 7, the result is 7. The bounds also cover a row value of -1, so
// the result is -1 when nothing is selected.
int battle_select_selection()
{
    UiControl *l1 = list_control(1);
    if (campaign_screen()) {
        if (l1 && l1->value >= 0 && l1->value < gNumCampaigns)
            return gCampaignOrder[l1->value];
        return -1;
    }
    if (l1 && l1->value >= 0 && l1->value < gNumHistorical)
        return gHistoricalList[l1->value];
    UiControl *l2 = list_control(2);
    if (l2 && l2->value >= 0 && l2->value < gNumAlternate)
        return gAlternateList[l2->value];
    return -1;
}

// ---- Drawing ---------------------------------------------------------------

static void draw_list_item(UiControl *list, const ClipRect *row, FontRecord *font, int item)
{
    if (!gScreenBuffer)
        return;
    // Stays null for a row past the items; draw_list_row_text is called for that row all the same.
    const char *text = nullptr;
    if (campaign_screen()) {
        if (item >= 0 && item < gNumCampaigns)
            text = gCampaignList[gCampaignOrder[item]].fullname;
    } else if (list->id == 1) {
        if (item >= 0 && item < gNumHistorical)
            text = ScenarioList[gHistoricalList[item]].full_filename;
    } else if (item >= 0 && item < gNumAlternate) {
        text = ScenarioList[gAlternateList[item]].full_filename;
    }
    draw_list_row_text(list, row, font, item, text);
}

static void draw_description()
{
    int sel = battle_select_selection();
    if (sel < 0 || !gScreenBuffer)
        return;
    // The sheet goes down first and wipes the former description, which a shorter text would not
    // cover.
    PutSprite(1, sheet_frames, gScreenBuffer, 104, 267, nullptr, __FILE_NAME__, __LINE__);
    ClipRect r = {107 + 4, 270 + 4, 530 - 4, 341 - 4};
    const char *text = campaign_screen() ? gCampaignList[sel].description : ScenarioList[sel].description;
    draw_wrapped_text(-1, text, button_font, gScreenBuffer, &r, 0, 0);
}

static void draw_map_preview()
{
    if (!gScreenBuffer)
        return;
    // Drawn before the selection is checked, so the map of a former choice disappears even when
    // nothing is selected now.
    PutSprite(0, picture_frame, gScreenBuffer, 241, 98, nullptr, __FILE_NAME__, __LINE__);
    int sel = battle_select_selection();
    if (sel < 0)
        return;
    char base[sizeof ScenarioList[0].filename];
    snprintf(base, sizeof base, "%s", ScenarioList[sel].filename);
    // The overview has the base name of the scenario: first.scf leads to first.ovw under
    // ScenarioPath. The cut is made in a copy, since the list still needs the whole file name.
    if (char *dot = strchr(base, '.'))
        *dot = 0;
    char path[MAX_PATH];
    snprintf(path, sizeof path, "%s%s.ovw", ScenarioPath, base);
    show_saved_overview(path, 244, 101, frame_sprites, nullptr);
}

static void draw_campaign_picture()
{
    int sel = battle_select_selection();
    // The override comes first, then the portrait named by the selected campaign, then the common
    // picture. The test of sel has to stand before the portrait is read, because -1 is no index.
    const char *name = campaign_picture_override ? campaign_picture_override
                     : sel >= 0 && gCampaignList[sel].portrait[0] ? gCampaignList[sel].portrait
                                                                   : "default.mrt";
    char path[MAX_PATH];
    snprintf(path, sizeof path, "%s%s", CampaignPath, name);
    int failed = load_lbm(path, gPreviewBuffer, gPaletteRgb6);
    if (failed && strcmp(name, "default.mrt") != 0) {
        // A campaign whose picture is missing shows the common one.
        snprintf(path, sizeof path, "%sdefault.mrt", CampaignPath);
        failed = load_lbm(path, gPreviewBuffer, gPaletteRgb6);
    }
    if (failed || !gScreenBuffer)
        return;
    // Both buffers are 640 bytes wide. The copy fills columns 241 to 628 and rows 98 to 252, which
    // includes the place where the second list stands on the scenario screen.
    for (int row = 0; row < 155; row++)
        memcpy(gScreenBuffer + (98 + row) * 640 + 241, gPreviewBuffer + row * 640, 388);
    // load_lbm was given gPaletteRgb6 for the colours of the new picture, so the palette is
    // applied again after each successful load.
    apply_screen_palette();
}

static void draw_selection_picture()
{
    if (campaign_screen())
        draw_campaign_picture();
    else
        draw_map_preview();
}

static void paint_screen()
{
    if (!gScreenBuffer)
        return;
    // The screen is built from back to front: backdrop, sheets, titles and controls, then the
    // description and picture of the current choice. The controls have to follow the sheets, or
    // the sheets would cover the list rows.
    copy_backdrop_to_screen();
    PutSprite(0, sheet_frames, gScreenBuffer, 10, 101, nullptr, __FILE_NAME__, __LINE__);
    PutSprite(1, sheet_frames, gScreenBuffer, 104, 267, nullptr, __FILE_NAME__, __LINE__);
    if (!campaign_screen()) {
        PutSprite(2, sheet_frames, gScreenBuffer, 401, 101, nullptr, __FILE_NAME__, __LINE__);
        ClipRect t1 = {13, 108, 234, 126}, t2 = {404, 108, 625, 126};
        draw_text_in_rect(-1, message_text(412), gTitleFontA, gScreenBuffer, &t1, 1);
        draw_text_in_rect(-1, message_text(413), gTitleFontA, gScreenBuffer, &t2, 1);
    } else {
        ClipRect t1 = {13, 108, 234, 126};
        draw_text_in_rect(-1, message_text(449), gTitleFontA, gScreenBuffer, &t1, 1);
    }
    ClipRect q = {239, 30, 401, 98};
    draw_text_in_rect(-1, message_text(407), gTitleFontB, gScreenBuffer, &q, 1);
    if (is_editor_or_campaign_game())
        PutSprite(3, sheet_frames, gScreenBuffer, 104, 351, nullptr, __FILE_NAME__, __LINE__);
    draw_ui_controls(gSelectControls);
    draw_description();
    draw_selection_picture();
}

// ---- Set-up ----------------------------------------------------------------

static void set_up_screen()
{
    load_screen_picture("backdrp5.lbm", gBackdropBuffer, 1);
    load_screen_picture("startj.lbm", gPictureSheet, 0);
    // This one is cut from the backdrop itself, at the place where it is later drawn, so drawing
    // it brings back the bare background. It spans columns 241 to 397 and does not touch the list
    // frames that are put on the backdrop below.
    define_sprites_from_rects(picture_frame, &kPictureFrame[0][0], gBackdropBuffer, 1);
    define_sprites_from_rects(sheet_frames, &kSheetFrames[0][0], gPictureSheet, 4);
    define_sprites_from_rects(button_sprites, &kButtonImages[0][0], gPictureSheet, NUM_BUTTON_IMAGES);
    define_sprites_from_rects(scroll_sprites, &kScrollImages[0][0], gPictureSheet, 5);
    define_sprites_from_rects(frame_sprites, &kFramePieces[0][0], gCursorSheet ? gCursorSheet : gPictureSheet, 8);
    // The list boxes restore their rows from the backdrop: it gets the list
    // frames, so that the rows lie on them.
    PutSprite(0, sheet_frames, gBackdropBuffer, 10, 101, nullptr, __FILE_NAME__, __LINE__);
    if (!campaign_screen())
        PutSprite(2, sheet_frames, gBackdropBuffer, 401, 101, nullptr, __FILE_NAME__, __LINE__);

    static const ListItemDrawer drawers[1] = {draw_list_item};
    // Each call takes the chain so far and returns the extended one. The list boxes have to be in
    // it before list_control can find them and their counts can be set.
    gSelectControls = add_push_buttons(nullptr, &kPushButtons[0][0], gBackdropBuffer, button_sprites, 3);
    if (is_editor_or_campaign_game())
        gSelectControls = add_push_buttons(gSelectControls, &kLoadButton[0][0], gBackdropBuffer, button_sprites, 1);
    gSelectControls = add_picture_buttons(gSelectControls, &kFlags[0][0], gBackdropBuffer, button_sprites, 2);
    gSelectControls = add_list_boxes(gSelectControls, &kList1[0][0], gBackdropBuffer, scroll_sprites, 1, drawers);
    if (!campaign_screen())
        gSelectControls = add_list_boxes(gSelectControls, &kList2[0][0], gBackdropBuffer, scroll_sprites, 1, drawers);

    if (campaign_screen()) {
        build_campaign_list();
        set_list_box_count(list_control(1), gNumCampaigns);
    } else {
        build_scenario_lists();
        set_list_box_count(list_control(1), gNumHistorical);
        set_list_box_count(list_control(2), gNumAlternate);
    }
    // A new visit starts without a side, even if one was chosen on an earlier visit.
    BattleSelectSide = -1;
    campaign_picture_override = nullptr;
    apply_screen_palette();
}

// ---- Orders ----------------------------------------------------------------

static void post_setup_order(int command, int v1, int v2)
{
    // A click is posted as an order and does not change the choice by itself. The change is made
    // in the battle_select_ functions, which therefore also serve choices that come from the peer.
    post_order(build_setup_screen_order(command, v1, v2));
}

static void on_command(HWND window, int command)
{
    switch (command) {
    case 1:
        run_options_dialog(TopLevelWindow);
        break;
    case 2:
        post_setup_order(SETUP_BACK, 0, 0);
        break;
    case 3: {
        if (campaign_screen()) {
            // The load window runs inside this call, so the picture is drawn and shown at once and
            // not left to the next WM_PAINT. Afterwards the override is cleared and the window
            // invalidated, which brings the former picture back.
            campaign_picture_override = "loadsave.mrt";
            draw_campaign_picture();
            blit_screen_area(241, 98, 629, 253);
        }
        char path[MAX_PATH];
        // The chosen name is not loaded from here: the start of a game
        // belongs to Start.
        run_load_save_window(window, path, LOAD_SAVE_LOAD, 1, 0, nullptr);
        campaign_picture_override = nullptr;
        InvalidateRect(window, nullptr, FALSE);
        break;
    }
    case 4:
        post_setup_order(SETUP_START, 0, 0);
        break;
    case 5:
    case 6:
        // Commands 5 and 6 become the sides 0 and 1.
        post_setup_order(SETUP_SIDE, gSetupMachineId, command - 5);
        break;
    case SELECT_LIST_1:
    case SELECT_LIST_2: {
        UiControl *l = list_control(command == SELECT_LIST_1 ? 1 : 2);
        // -1 stands for a list that cannot be found; battle_select_list_click ignores negative
        // entries.
        post_setup_order(SETUP_LIST, command, l ? l->value : -1);
        break;
    }
    default:
        break;
    }
}

void battle_select_back()
{
    change_phase(PHASE_TITLE);
}

void battle_select_set_side(int side)
{
    // The side may come from the peer: only 0 and 1 are sides.
    if (side != 0 && side != 1)
        return;
    if (side == BattleSelectSide)
        return;
    // The old flag goes back to 0 before the new one gets 2, so that one flag at most is marked.
    // On the first choice BattleSelectSide is still -1 and there is no old flag to reset.
    if (BattleSelectSide == 0 || BattleSelectSide == 1)
        set_ui_control_value(find_ui_control(gSelectControls, 3 + BattleSelectSide), 0);
    set_ui_control_value(find_ui_control(gSelectControls, 3 + side), 2);
    BattleSelectSide = side;
}

void battle_select_list_click(int list, int entry)
{
    // The list and entry may come from the peer: a list this screen does not
    // show or an entry past its items changes nothing.
    if (list != SELECT_LIST_1 && !(list == SELECT_LIST_2 && !campaign_screen()))
        return;
    int id = list == SELECT_LIST_1 ? 1 : 2;
    if (entry < 0 || entry >= list_count(id))
        return;
    // The other list has to lose its selection, because battle_select_selection looks at list 1
    // first: with a row set in both, a click in list 2 would still give the scenario of list 1.
    if (!campaign_screen())
        set_ui_control_value(list_control(id == 1 ? 2 : 1), -1);
    set_ui_control_value(list_control(id), entry);
    // Only the description and the picture depend on the choice, so these areas are drawn and
    // shown directly, without a repaint of the whole window.
    draw_description();
    blit_screen_area(104, 267, 535, 345);
    draw_selection_picture();
    if (campaign_screen())
        blit_screen_area(244, 101, 620, 251);
    else
        blit_screen_area(241, 98, 400, 257);
}

void battle_select_start()
{
    // Start needs both a side and an entry. Until then it only shows a message, and HumanSide and
    // the campaign state stay as they are.
    int sel = battle_select_selection();
    if (BattleSelectSide == -1 || sel < 0) {
        hide_mouse_cursor();
        game_message(102, 0, 0, "", "%s", message_text(498));
        show_mouse_cursor();
        return;
    }
    HumanSide = BattleSelectSide;
    if (campaign_screen()) {
        // The folder to come back to, however long its path.
        DWORD need = GetCurrentDirectoryA(0, nullptr);
        // The first call returns the size with the ending zero, the second the length without it.
        // For C:\GAME that is 8 and then 7, so a second result of need or more means failure.
        std::vector<char> saved(need ? need : 1);
        if (!need || GetCurrentDirectoryA(need, saved.data()) >= need) {
            game_message(102, 0, 0, "", "%s", "The current folder cannot be read.");
            return;
        }
        // The campaign is read with CampaignPath as the working folder and the battle with
        // ScenarioPath. The saved folder is set again before ok is tested, so success and failure
        // both come back to it.
        SetCurrentDirectoryA(CampaignPath);
        CampaignBattleNum = 0;
        CampaignGame = 1;
        char file[sizeof gCampaignList[sel].campaign];
        snprintf(file, sizeof file, "%s", gCampaignList[sel].campaign);
        // gCampaign is filled before find_first_battle is asked, as that call is given no campaign
        // of its own.
        int ok = read_campaign_file(&gCampaign, file) == 0;
        char first[sizeof gCampaign.curr_battle_name] = "";
        if (ok)
            ok = find_first_battle(first, sizeof first) == 0;
        SetCurrentDirectoryA(ScenarioPath);
        if (ok) {
            // A list of one record takes the place of the scenario list, so index 0 is the
            // campaign's first battle. The room tells that the record is allocated, the count that
            // it was read as well.
            free_scenario_list();
            ScenarioList = static_cast<BattleInfo *>(calloc(1, sizeof(BattleInfo)));
            gScenarioListRoom = ScenarioList ? 1 : 0;
            char scf[sizeof first + 8];
            snprintf(scf, sizeof scf, "%s.scf", first);
            ok = ScenarioList && read_battle_info(ScenarioList, scf) == 0;
            gScenarioListCount = ok ? 1 : 0;
            gScenarioListCurrent = 0;
        }
        SetCurrentDirectoryA(saved.data());
        if (!ok) {
            // No campaign was started.
            CampaignGame = 0;
            CampaignBattleNum = -1;
            game_message(102, 0, 0, "", "File not found");
            return;
        }
        // Comes after the files have been read, so a start that failed does not begin new campaign
        // records.
        begin_campaign_records();
    } else {
        CampaignGame = 0;
        CampaignBattleNum = -1;
        gScenarioListCurrent = sel;
        // The modem start needs a battle from the catalogue, an active link and the master
        // machine. If one of them is missing, the start goes on below in the same way as for a
        // campaign.
        int board = board_battle_of_listed(sel);
        if (board >= 0 && gModemLinkActive && gModemMaster) {
            // A modem game: the master's flag decides who plays which side;
            // both machines then show the description while they prepare.
            GameType = HumanSide == 1 ? 5 : 4;
            select_battle(0, 0, board, 0);
            start_selected_battle();
            return;
        }
    }
    gSlideSequence = 1;
    gSlideIndex = 0;
    change_phase(PHASE_CLOSING);
}

// ---- Window procedure --------------------------------------------------------

LRESULT CALLBACK battle_select_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    // The controls see the mouse first; the hit test's answer is the
    // mouse layer's, every other message they took ends here.
    LRESULT took = ui_controls_mouse(gSelectControls, window, message, wparam, lparam);
    if (message == WM_NCHITTEST)
        return took;
    if (took)
        return 0;
    switch (message) {
    case WM_CREATE:
        set_up_screen();
        return 0;
    case WM_DESTROY:
        BlackScreenPending = 1;
        // The controls go before the lists, because the list boxes draw their rows through
        // draw_list_item, which reads those lists.
        gSelectControls = free_ui_controls(gSelectControls);
        free_selection_lists();
        screen_destroyed();
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(window, &ps);
        // Only the drawing is skipped while shutting down; BeginPaint and EndPaint still run, or
        // Windows would send WM_PAINT again and again.
        if (!ShuttingDown) {
            paint_screen();
            show_screen_frame();
        }
        EndPaint(window, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_KEYDOWN:
        return 0;
    case WM_MOUSEMOVE:
        return 0;   // the controls gave it to the mouse layer
    case UM_CONTROL_PRESSED:
        on_command(window, (int)wparam);
        return 0;
    default:
        return DefWindowProcA(window, message, wparam, lparam);
    }
}
