// The combat log lives in the shell, beside the trace log it shares its back
// log code with.
#pragma once
#include "shell/combat_log.h"
