// Answers to game message boxes in a modem game: the machine whose decision
// it is answers and sends its answer; the other takes the peer's answer, from
// the queue when it came early, else by waiting for it. A wait that brings no
// answer (the peer is gone) ends the modem game.
#include "modem/modem_errors.h"
#include "modem/modem_game.h"
#include "modem/modem_packet.h"
#include "modem/modem_play.h"
#include "modem/modem_port.h"
#include "modem/modem_replies.h"
#include "shell/errors.h"
#include "shell/game_state.h"
#include "shell/nowait_message.h"
#include "shell/trace_log.h"

MessageReplyRecord MessageReplies[MAX_NUM_OF_WAITING_REPLIES];
int num_message_replies_waiting = 0;
int gWaitingForAnswer = 0;
int gModemLastReplyId = 0;

void clear_modem_message_replies()
{
    for (MessageReplyRecord &reply : MessageReplies)
        reply = MessageReplyRecord{};
    num_message_replies_waiting = 0;
}

int queue_message_reply(int message_id, int answer)
{
    for (int i = 0; i < MAX_NUM_OF_WAITING_REPLIES; i++)
        if (!MessageReplies[i].in_use) {
            MessageReplies[i] = {message_id, answer, 1};
            num_message_replies_waiting++;
            return i;
        }
    return -1;
}

int take_message_reply(int expected_message_id)
{
    trace_log(9995, "num_message_replies_waiting=%d, expected_message_id=%d, MessageReplies[i].message_id=%d",
              num_message_replies_waiting, expected_message_id, MessageReplies[0].message_id);
    KAZ_ASSERT(MessageReplies[0].in_use == 1);
    KAZ_ASSERT(expected_message_id == MessageReplies[0].message_id);
    int answer = MessageReplies[0].answer;
    // The later answers move down; the slot of the last one becomes free.
    for (int i = 0; i + 1 < MAX_NUM_OF_WAITING_REPLIES; i++)
        MessageReplies[i] = MessageReplies[i + 1];
    MessageReplies[MAX_NUM_OF_WAITING_REPLIES - 1] = MessageReplyRecord{};
    if (num_message_replies_waiting > 0)
        num_message_replies_waiting--;
    return answer;
}

int get_modem_message_box_choice(int message_id, int local_answer, int reverse)
{
    ModemBusyCount++;
    int saved_chat = gChatAllowed;
    gChatAllowed = 0;
    trace_log(10001, "get_modem_message_box_choice message_id=%d, reverse=%d", message_id, reverse);
    int answer = local_answer;
    // Without a port there is no peer to tell or to ask.
    if (modem_game && modem_port) {
        trace_log(10001, "get_modem_message_box_choice #1");
        int local_decides = (LocalSide == CurrentPlayer) != (reverse != 0);
        if (local_decides) {
            trace_log(10001, "get_modem_message_box_choice #2");
            modem_packet_value = local_answer;
            modem_packet_value2 = message_id;
            int result = transmit_packet(MESSAGE_BOX_CHOICE_PACKET);
            trace_log(10001, "get_modem_message_box_choice #3");
            if (result)
                modem_peer_lost("In get_modem_message_box_choice", result);
        } else if (num_message_replies_waiting > 0) {
            trace_log(10001, "get_modem_message_box_choice #4");
            if (MessageReplies[0].in_use && MessageReplies[0].message_id == message_id) {
                answer = take_message_reply(message_id);
            } else {
                // The peer answered another box: the games went apart.
                clear_modem_message_replies();
                answer = 0;
                modem_peer_lost("In get_modem_message_box_choice", MODEM_ERROR_BAD_PEER_VALUE);
            }
            trace_log(10001, "get_modem_message_box_choice #5  rc=%d", answer);
        } else {
            trace_log(10001, "get_modem_message_box_choice #6");
            nowait_message(0, 1, "Waiting for other machine");
            // Whatever else comes first is carried out; an answer to another
            // box is queued as the queue path would take it.
            int result = 0;
            answer = 0;
            for (;;) {
                gWaitingForAnswer = 1;
                gModemPacketWord = 0;
                gModemLastReplyId = -1;
                result = wait_for_packet_type(MESSAGE_BOX_CHOICE_PACKET);
                if (result)
                    break;
                int type = gLastPacket.type;
                modem_packet_loop();
                gWaitingForAnswer = 0;
                if (!modem_game)
                    break;
                if (type != MESSAGE_BOX_CHOICE_PACKET || gModemLastReplyId < 0)
                    continue;
                if (gModemLastReplyId == message_id) {
                    answer = gModemPacketWord;
                    break;
                }
                if (queue_message_reply(gModemLastReplyId, gModemPacketWord) < 0) {
                    modem_peer_lost("In get_modem_message_box_choice", MODEM_ERROR_BAD_PEER_VALUE);
                    break;
                }
            }
            gWaitingForAnswer = 0;
            close_nowait_message();
            trace_log(10001, "get_modem_message_box_choice #7  rc=%d", answer);
            if (result)
                modem_peer_lost("In get_modem_message_box_choice", result);
        }
    }
    gChatAllowed = saved_chat;
    if (ModemBusyCount > 0)
        ModemBusyCount--;
    return answer;
}
