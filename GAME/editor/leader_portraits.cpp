#include "editor/leader_portraits.h"

// Stand-in until the editor's portrait sheets are cut: nothing draws them yet.
void load_leader_portraits() {}
