// The developer log "vusk.log": the formulas write their working values
// into it while the combat-log switch is on. The label "99999" starts it
// afresh.
#pragma once

void debug_trace_int(const char *label, int value);
void debug_trace_double(const char *label, double value);
