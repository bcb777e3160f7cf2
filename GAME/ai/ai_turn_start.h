// What the end of a phase asks of the computer opponent: start its phase
// (it acts only while AutoPlay is set).
#pragma once

void start_ai_turn();
