// A copy of the unit most recently removed outside the editor, so that the
// combat account can still weigh a unit that left the table.
#pragma once
#include "data/unit_tables.h"

extern UnitDataRecord gLastRemovedUnit;
