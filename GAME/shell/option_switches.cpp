// The option switches of the menu commands.
#include "shell/option_switches.h"

#include "screens/screen_services.h"
#include "rules/rules_services.h"
#include "shell/config.h"
#include "shell/game_state.h"
#include "shell/menu_state.h"
#include "shell/sound.h"

// Flips single options in GameOptions for menu commands and calls save_flags_cfg after each
// change. Switches that affect the map also ask for a redraw, and the two that affect what is
// visible call update_spotting for CurrentPlayer before that. The music, sound and video switches
// return without changing or saving when MusicOff, SoundFxOff or NoVideos is set.
void toggle_auto_select(int)
{
    GameOptions.auto_select = GameOptions.auto_select ? 0 : 1;
    save_flags_cfg();
}

void toggle_line_of_fire(HWND)
{
    if (GameOptions.LOF != 1) {
        GameOptions.LOF = 1;
        check_menu_item(40142, 1);
    } else {
        GameOptions.LOF = 0;
        check_menu_item(40142, 0);
    }
    save_flags_cfg();
    request_map_redraw(1);
}

void toggle_line_of_sight(HWND)
{
    if (GameOptions.LOS != 1) {
        GameOptions.LOS = 1;
        check_menu_item(40141, 1);
    } else {
        GameOptions.LOS = 0;
        check_menu_item(40141, 0);
    }
    save_flags_cfg();
    update_spotting(CurrentPlayer);
    request_map_redraw(1);
}

// Line of sight depends on FOW: menu item 40141 is disabled first and enabled again only when FOW
// goes on. Turning FOW off also clears LOS, and turning it on again does not bring LOS back.
void toggle_full_visibility(HWND)
{
    enable_menu_item(40141, 0);
    if (GameOptions.FOW != 1) {
        GameOptions.FOW = 1;
        enable_menu_item(40141, 1);
    } else {
        GameOptions.FOW = 0;
        GameOptions.LOS = 0;
    }
    save_flags_cfg();
    update_spotting(CurrentPlayer);
    request_map_redraw(1);
}

void toggle_grid()
{
    GameOptions.grid = GameOptions.grid ? 0 : 1;
    save_flags_cfg();
    request_map_redraw(1);
}

void toggle_music(int)
{
    if (MusicOff)
        return;
    // Any nonzero selection counts as on, and switching back on gives 1: a selection of 3 becomes
    // 0, then 1.
    if (GameOptions.music) {
        stop_music();
        GameOptions.music = 0;
    } else {
        GameOptions.music = 1;
    }
    save_flags_cfg();
}

void set_music_selection(int variant)
{
    if (MusicOff)
        return;
    GameOptions.music_mode = (uint8_t)variant;
    save_flags_cfg();
}

void toggle_sound_effects(int)
{
    if (SoundFxOff)
        return;
    if (GameOptions.sound_effects) {
        // Effects already playing are stopped here, as the option itself is only a stored flag.
        stop_all_sound_effects();
        GameOptions.sound_effects = 0;
    } else {
        GameOptions.sound_effects = 1;
    }
    save_flags_cfg();
}

void toggle_video_clips(int)
{
    if (NoVideos)
        return;
    GameOptions.video_clips = GameOptions.video_clips ? 0 : 1;
    save_flags_cfg();
}
