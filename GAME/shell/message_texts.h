// The game's message texts, shown by position 0 to 510. They are string
// resources of ResourceModule, so a language library can replace them.
#pragma once

constexpr int NUM_MESSAGE_TEXTS = 511;
constexpr int MESSAGE_TEXT_BUFFER = 1024;

// Heap copies kept for the whole run; null until load_string_table.
extern char *MessageText[NUM_MESSAGE_TEXTS];

// The resource id of a position, or -1 outside 0 to 510.
int message_text_resource_id(int position);
// Loads every text from ResourceModule. A text that cannot be loaded is
// reported and is the assertion "len > 0".
void load_string_table();
// The text at a position, or "" when it is not loaded.
const char *message_text(int position);
