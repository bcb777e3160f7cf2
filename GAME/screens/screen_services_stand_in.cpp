// Stand-in for the battle screens' services until the screens land: the
// map modes, overlays and highlights keep their on/off state only, the
// unit cycling selects nothing.
#include "screens/screen_services.h"

#include "shell/game_state.h"


static int map_mode = -1;
static int highlight_mode;
static unsigned char overlays[200];


void clear_map_mode()
{
    map_mode = -1;
}

int get_map_mode()
{
    return map_mode;
}

void cmd_select_next_unit() {}
void cmd_select_prev_unit() {}
void skip_current_unit() {}

int select_next_unit(int, int, int, int)
{
    CurrentUnitHex = -1;
    return 1;
}


void select_highlight_mode(int menu_id)
{
    highlight_mode = menu_id;
}

void toggle_report_overlay(int menu_id)
{
    if (menu_id >= 40000 && menu_id < 40200)
        overlays[menu_id - 40000] ^= 1;
}

void check_highlight_menu_items() {}
void check_overlay_menu_items() {}

int map_display_is_on(int menu_id)
{
    if (menu_id == map_mode || menu_id == highlight_mode)
        return 1;
    return menu_id >= 40000 && menu_id < 40200 && overlays[menu_id - 40000];
}

int view_center_hex()
{
    return NO_NOTHING;
}

void set_view_center(int) {}


void save_overview_picture(const char *) {}
