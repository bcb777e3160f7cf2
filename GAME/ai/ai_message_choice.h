// The computer opponent's answer to a game message it must answer.
#pragma once

int get_ai_message_box_choice(int message_id, const char *text);
