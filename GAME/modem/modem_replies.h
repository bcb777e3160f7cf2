// The queue of message-box answers received from the peer.
#pragma once

constexpr int MAX_NUM_OF_WAITING_REPLIES = 4;

struct MessageReplyRecord {
    int message_id;
    int answer;
    int in_use;
};

extern MessageReplyRecord MessageReplies[MAX_NUM_OF_WAITING_REPLIES];
extern int num_message_replies_waiting;
