/*
 * Gives the record its one definition, shared by all code that includes the header.
 */
#include "rules/last_removed_unit.h"

UnitDataRecord gLastRemovedUnit;
