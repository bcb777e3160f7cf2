// A one-button notice through game_message.
#pragma once
#include <cstddef>

// count lines (at most 6): the first is the format, whose %s placeholders
// the following lines fill in order.
int wait_message(int count, ...);
// The text wait_message shows for the lines.
void fill_message_lines(char *out, size_t size, int count, const char *const *lines);
