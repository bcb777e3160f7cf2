// The computer opponent's answer to a game message it must answer.
#pragma once
#include "ai/ai_services.h"   // get_ai_message_box_choice
