// The menu refresh: enabled, greyed and checked items by the options, the
// command-line switches and the state of the game.
#include "shell/menu_state.h"

#include "shell/program_state.h"
#include "board/board_services.h"
#include "shell/game_type.h"
#include "screens/screen_services.h"
#include "shell/config.h"
#include "shell/game_state.h"
#include "shell/system_message_box.h"

// Calls fn on the game menu, the editor menu and the menu attached to the main window. The handle
// comparison keeps an attached menu that is one of the first two from being handled twice. Null
// handles are skipped, so a call made before the menus exist does nothing.
static void each_menu(void (*fn)(HMENU, int, int), int id, int on)
{
    if (GameMenu)
        fn(GameMenu, id, on);
    if (EditorMenu)
        fn(EditorMenu, id, on);
    HMENU attached = TopLevelWindow ? GetMenu(TopLevelWindow) : nullptr;
    if (attached && attached != GameMenu && attached != EditorMenu)
        fn(attached, id, on);
}

static void check_one(HMENU menu, int id, int on)
{
    // MF_BYCOMMAND makes Windows look the item up by its command id, submenus included, instead of
    // by its position.
    CheckMenuItem(menu, (UINT)id, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
}

static void enable_one(HMENU menu, int id, int on)
{
    EnableMenuItem(menu, (UINT)id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
}

void check_menu_item(int id, int on)
{
    each_menu(check_one, id, on);
}

void enable_menu_item(int id, int on)
{
    each_menu(enable_one, id, on);
}

int menu_item_checked(int id)
{
    if (!GameMenu)
        return 0;
    // GetMenuState answers (UINT)-1 for an item the menu does not have. That value has every bit
    // set, so without the comparison below a missing item would pass for a checked one.
    UINT state = GetMenuState(GameMenu, (UINT)id, MF_BYCOMMAND);
    return state != (UINT)-1 && (state & MF_CHECKED) != 0;
}

int menu_item_greyed(int id)
{
    if (!GameMenu)
        return 0;
    // As for the check mark, -1 has to be ruled out before the grey bit is tested.
    UINT state = GetMenuState(GameMenu, (UINT)id, MF_BYCOMMAND);
    return state != (UINT)-1 && (state & MF_GRAYED) != 0;
}

void update_menu_items()
{
    if (!MenuBarShown)
        return;
    if (!TopLevelWindow || !GetMenu(TopLevelWindow)) {
        system_message_box("%s", "Menu does not exist yet");
        return;
    }
    // This item is the opposite of the list below: enabled only in a modem game, while the listed
    // ones are greyed there.
    enable_menu_item(40099, modem_game != 0);
    static const int modem_greyed[] = {40029, 40030, 40031, 40072, 40067, 40069,
                                       40083, 40068, 40007, 40001};
    for (int id : modem_greyed)
        enable_menu_item(id, !modem_game);

    // Every value of CurrentPlayer other than 1 reads slot 0.
    int side = CurrentPlayer == 1 ? 1 : 0;
    check_menu_item(40095, ReassignCommanders[side] != 0);
    // The three play level items behave like radio buttons, as at most one comparison holds. A
    // level outside 0 to 2 leaves all three unchecked.
    check_menu_item(40029, GameOptions.play_level == 0);
    check_menu_item(40030, GameOptions.play_level == 1);
    check_menu_item(40031, GameOptions.play_level == 2);
    check_menu_item(40102, GameOptions.eot_resupply[0]);
    check_menu_item(40103, GameOptions.eot_resupply[1]);
    check_menu_item(40098, GameOptions.after_combat_report != 0);
    check_menu_item(40054, GameOptions.range_grayout);
    check_menu_item(40008, GameOptions.grid);
    check_menu_item(40037, GameOptions.music != 0);
    // Four exclusive choices again: a limit of 10 checks 40145 and clears the others, and a limit
    // not listed here clears all four.
    check_menu_item(40147, TurnTimeLimit == 0);
    check_menu_item(40144, TurnTimeLimit == 5);
    check_menu_item(40145, TurnTimeLimit == 10);
    check_menu_item(40146, TurnTimeLimit == 15);
    check_menu_item(40148, GameOptions.auto_resolution);
    if (!NoVideos)
        check_menu_item(40035, GameOptions.video_clips);
    check_menu_item(40075, GameOptions.music_mode == 0);
    check_menu_item(40073, GameOptions.music_mode == 1);
    check_menu_item(40074, GameOptions.music_mode == 2);
    check_menu_item(40036, GameOptions.sound_effects);
    // The mark is inverted: the item is checked when FOW is 0.
    check_menu_item(40072, GameOptions.FOW == 0);
    check_menu_item(40104, GameOptions.auto_select);
    static const int displays[] = {40026, 40016, 40058, 40009, 40060, 40065, 40064, 40066,
                                   40061, 40062, 40092, 40042, 40043, 40044, 40046};
    for (int id : displays)
        check_menu_item(id, map_display_is_on(id));

    // Any one of the three switches greys all five items, music and effects alike.
    if (SoundFxOff || MusicOff || SoundMenuOff) {
        static const int sound_items[] = {40037, 40036, 40073, 40075, 40074};
        for (int id : sound_items)
            enable_menu_item(id, 0);
    }
    if (NoVideos)
        enable_menu_item(40035, 0);

    static const int los_items[4] = {40067, 40083, 40068, 40069};
    // Stays -1 for a LOS value without an item, and then the four marks are left as they were. A
    // value of 99 checks 40069 and clears the other three.
    int los_checked = -1;
    switch (GameOptions.LOS) {
    case 0: los_checked = 40067; break;
    case 1: los_checked = 40083; break;
    case 2: los_checked = 40068; break;
    case 99: los_checked = 40069; break;
    }
    if (los_checked > 0)
        for (int id : los_items)
            check_menu_item(id, id == los_checked);
}
