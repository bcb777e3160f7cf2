// Stand-in until the campaign database is built: nothing is handed back.
#include "data/campaign_database.h"

void copy_unit_to_org(int) {}
