// The enabled, greyed and checked state of the menu items.
#pragma once

// Brings menus 102 and 103 into line with the options, the command-line
// switches and the game (nothing while the menu bar is hidden).
void update_menu_items();
// Check mark of an item on both menus.
void check_menu_item(int id, int on);
// Enabled (1) or greyed (0) on both menus.
void enable_menu_item(int id, int on);
// 1 when the item carries a check mark on the game menu.
int menu_item_checked(int id);
// 1 when the item is greyed on the game menu.
int menu_item_greyed(int id);
