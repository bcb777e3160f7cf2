// Stand-in until the computer opponent answers its questions itself: 1
// for ids outside 99 to 117, No for the abort question 99, else Yes.
#include "ai/ai_message_choice.h"

int get_ai_message_box_choice(int message_id, const char *)
{
    if (message_id < 99 || message_id > 117)
        return 1;
    if (message_id == 99)
        return 7;
    return 6;
}
