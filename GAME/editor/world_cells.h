// Fresh values of the world grid's cells (kept with the grid in data).
#pragma once
#include "data/world_cells.h"
