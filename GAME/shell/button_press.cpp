// The press of a button picture drawn over its click area.
#include <initializer_list>

#include <windows.h>

#include "shell/waits.h"
#include "shell/blits.h"
#include "shell/game_state.h"
#include "shell/mouse.h"
#include "shell/mouse_cursor_mode.h"
#include "shell/sound.h"
#include "shell/sprites.h"
#include "shell/surfaces.h"
#include "shell/window_helpers.h"

void animate_button_press(int down_sprite, int up_sprite, SpriteDesc *sprites, int x, int y,
                          int area_id, int area_index)
{
    int w = 0, h = 0;
    // Three times -1 asks for the place and size of the click area itself; otherwise x and y are
    // used as given and the size comes from a sprite.
    if (x == -1 && y == -1 && area_index == -1) {
        int i = find_click_area_index(area_id);
        if (i < 0)
            return;
        const MouseClickArea &a = s_mouse_click_areas[i];
        POINT p = {a.x1, a.y1};
        // An area's corners are relative to its own window, while the blit below goes to the
        // top-level window.
        if (a.window && TopLevelWindow && a.window != TopLevelWindow)
            MapWindowPoints(a.window, TopLevelWindow, &p, 1);
        x = p.x;
        y = p.y;
        // The corners are inclusive: x1 = 10 and x2 = 19 give a width of 10.
        w = a.x2 - a.x1 + 1;
        h = a.y2 - a.y1 + 1;
    } else if (sprites) {
        int s = down_sprite >= 0 ? down_sprite : up_sprite;
        if (s >= 0) {
            w = sprites[s].w;
            h = sprites[s].h;
        }
    }
    if (area_id != 855)
        play_sound(3, 0);
    // First down, then up, 60 ms each, so a full press holds the caller for about 120 ms. A
    // negative number leaves that picture out.
    for (int sprite : {down_sprite, up_sprite}) {
        if (sprite < 0)
            continue;
        if (sprites && gScreenBuffer)
            PutSprite(sprite, sprites, gScreenBuffer, x, y, nullptr, __FILE_NAME__, __LINE__);
        blit_screen_rect(x, y, w, h, x, y);
        refresh_mouse_cursor();
        busy_wait_ms(60);
    }
    refresh_mouse_cursor();
}
