// What the end of a phase asks of the computer opponent: start its phase
// (it acts only while AutoPlay is set).
#pragma once
#include "ai/ai_services.h"   // start_ai_turn
