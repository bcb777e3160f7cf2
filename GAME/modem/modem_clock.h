// The clock of the modem layer: the millisecond tick that busy_wait_ms reads
// (so a test's tick hook drives both) and the layer's waits.
#pragma once
#include <cstdint>

uint32_t modem_now_ms();
// Waits without reading messages (busy_wait_ms).
void modem_wait_ms(int ms);
