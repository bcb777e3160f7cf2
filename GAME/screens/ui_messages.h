// The game's own window messages of the battle screens.
#pragma once

constexpr unsigned UM_REDRAW = 1281;
constexpr unsigned UM_PANEL_COMMAND = 1282;
constexpr unsigned UM_REFRESH_PANEL = 1283;
constexpr unsigned UM_OVERVIEW_MARK = 1289;
