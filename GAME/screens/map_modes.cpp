// The ten board display modes and the editor's four tool modes.
#include "screens/map_modes.h"

#include "screens/map_drawing.h"

// Holds the display mode as ten flags that run parallel to ten menu ids, so both tables must keep
// the same order. Setting a mode rewrites all the flags and clears the tool modes.
static const int kDisplayModes[10] = {40058, 40060, 40061, 40064, 40065, 40016, 40062, 40066, 40092, 40105};
static int gDisplayMode[10];
static int gToolMode[4];

int get_map_mode()
{
    for (int i = 0; i < 10; i++)
        if (gDisplayMode[i])
            return kDisplayModes[i];
    return -1;
}

void set_map_mode(int menu_id)
{
    for (int i = 0; i < 10; i++)
        gDisplayMode[i] = kDisplayModes[i] == menu_id ? 1 : 0;
    for (int &t : gToolMode)
        t = 0;
}

void clear_map_mode()
{
    // No id in the table is -1, so every flag becomes 0.
    set_map_mode(-1);
}

int map_display_is_on(int menu_id)
{
    for (int i = 0; i < 10; i++)
        if (kDisplayModes[i] == menu_id)
            return gDisplayMode[i];
    // An id outside the display modes may still name a report overlay; a null flag counts as off.
    int *overlay = get_overlay_flag(menu_id);
    return overlay && *overlay;
}
