// A placement waiting for its map click.
#pragma once

extern int gPlacingActive;   // 1 while a map click is awaited
