// The peer's answers to game message boxes, in arrival order. Until the
// exchange of answers is built, this machine's own answer counts.
#include "modem/modem_game.h"
#include "modem/modem_packet.h"
#include "modem/modem_replies.h"

MessageReplyRecord MessageReplies[MAX_NUM_OF_WAITING_REPLIES];
int num_message_replies_waiting = 0;

void clear_modem_message_replies()
{
    for (MessageReplyRecord &reply : MessageReplies)
        reply = MessageReplyRecord{};
    num_message_replies_waiting = 0;
}

int get_modem_message_box_choice(int, int local_answer, int)
{
    ModemBusyCount++;
    ModemBusyCount--;
    return local_answer;
}
