// The computer opponent keeps no groups yet: the state block holds none.
#include "ai/ai_groups_block.h"

void save_ai_groups(ByteWriter *) {}
int load_ai_groups(ByteReader *) { return 1; }
void reset_ai_state() {}
