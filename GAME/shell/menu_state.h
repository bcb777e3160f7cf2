// The enabled, greyed and checked state of the menu items.
#pragma once

void update_menu_items();
