// The game's own generator and the runtime generator: one recurrence, two
// seeds that never meet.
#include "shell/random.h"

static uint32_t game_seed;
static uint32_t runtime_seed = 1;

static int next_value(uint32_t *seed)
{
    *seed = *seed * 214013u + 2531011u;
    return static_cast<int>((*seed >> 16) & 0x7FFF);
}

void set_random_seed(uint32_t seed) { game_seed = seed; }
int get_random() { return next_value(&game_seed); }
uint32_t get_random_seed() { return game_seed; }

void rt_srand(uint32_t seed) { runtime_seed = seed; }
int rt_rand() { return next_value(&runtime_seed); }
uint32_t rt_get_seed() { return runtime_seed; }
