// An assertion whose reported text is given apart from the test (the rules
// report the names their records had when the checks were first written).
#pragma once
#include "shell/errors.h"

#define KAZ_ASSERT_TEXT(expr, text) \
    ((expr) ? (void)0 : (void)assert_failed(0, text, __FILE_NAME__, __LINE__))
