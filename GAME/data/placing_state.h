// Whether a unit waits for the map click that puts it down; the loaders
// clear it, the rules refuse orders while it is set.
#pragma once

extern int gPlacingActive;            // 1 while a map click is awaited
