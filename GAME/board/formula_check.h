// A formula range check whose report names the value as the formula calls it.
#pragma once
#include "shell/errors.h"

#define FORMULA_CHECK_TEXT(ok, text) \
    ((ok) ? (void)0 : (void)formula_error(0, text, __FILE_NAME__, __LINE__))
