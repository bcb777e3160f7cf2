// The campaign database: what a battle hands back to its organisations.
#pragma once

// The organisation of the unit takes its combats, its men and the mark
// that it fought in this battle.
void copy_unit_to_org(int unit);
