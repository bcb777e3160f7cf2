// A one-button notice through game_message.
#pragma once

// count lines (at most 6): the first is the format, the rest its arguments.
int wait_message(int count, ...);
