// The map view's scroll origin: the first visible hex column and row.
#pragma once

extern int gViewLeftCol;
extern int gViewTopRow;
