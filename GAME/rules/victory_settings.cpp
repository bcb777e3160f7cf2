#include "rules/victory_settings.h"

// Stand-in until the victory-point rules are built.
int read_vp_settings() { return 0; }
