/*
 * Fills a table of message texts from string resources and hands them out by position. Positions
 * are continuous but resource ids are not, so a table of runs translates one into the other.
 * load_string_table has to run before message_text can give anything but an empty string.
 */
#include "shell/message_texts.h"

#include <cstdlib>
#include <cstring>
#include <windows.h>

#include "shell/config.h"
#include "shell/errors.h"
#include "shell/system_message_box.h"

char *MessageText[NUM_MESSAGE_TEXTS];

// Runs of positions and the resource id of each run's first position.
struct TextIdRun {
    int first_pos;
    int last_pos;
    int first_id;
};

// The runs cover 0 to 510 without a gap. Position 440 lies in {438, 441, 607} and gives 607 + 2 =
// 609.
static const TextIdRun kTextIdRuns[] = {
    {0, 162, 1},     {163, 163, 659}, {164, 405, 164}, {406, 424, 416}, {425, 427, 500},
    {428, 431, 600}, {432, 432, 604}, {433, 433, 406}, {434, 434, 408}, {435, 435, 407},
    {436, 436, 606}, {437, 437, 605}, {438, 441, 607}, {442, 447, 612}, {448, 448, 611},
    {449, 450, 618}, {451, 458, 621}, {459, 459, 620}, {460, 461, 629}, {462, 475, 632},
    {476, 476, 646}, {477, 477, 647}, {478, 486, 648}, {487, 488, 660}, {489, 490, 657},
    {491, 498, 662}, {499, 505, 670}, {506, 507, 677}, {508, 510, 679},
};

int message_text_resource_id(int position)
{
    for (const TextIdRun &run : kTextIdRuns) {
        if (position >= run.first_pos && position <= run.last_pos)
            return run.first_id + (position - run.first_pos);
    }
    return -1;
}

void load_string_table()
{
    char buffer[MESSAGE_TEXT_BUFFER];
    for (int pos = 0; pos < NUM_MESSAGE_TEXTS; pos++) {
        int id = message_text_resource_id(pos);
        buffer[0] = 0;
        int len = LoadStringA(ResourceModule, id, buffer, sizeof buffer);
        if (len <= 0) {
            system_message_box("string_id=%d, string_pos=%d", id, pos);
            KAZ_ASSERT(len > 0);
            // A failed text is stored as an empty string, so its slot is not left null.
            buffer[0] = 0;
        }
        // Releases the copy of an earlier load; on the first load the slot is null, which free
        // accepts.
        free(MessageText[pos]);
        MessageText[pos] = strdup(buffer);
    }
}

const char *message_text(int position)
{
    if (position < 0 || position >= NUM_MESSAGE_TEXTS || !MessageText[position])
        return "";
    return MessageText[position];
}
