// The developer log "vusk.log" lives in the shell.
#pragma once
#include "shell/debug_log.h"
