// The game's own random generator and the runtime generator. They never
// share state. Both: seed := seed * 214013 + 2531011 (mod 2^32), result :=
// bits 16 to 30 of the new seed (0..32767). Never use the C library's rand.
#pragma once
#include <cstdint>

// The game's own generator: seeded once at start-up with 0..29999 drawn from
// the runtime generator; the board formulas draw from it and the modem layer
// reads and sets its seed so that both machines draw the same numbers.
void set_random_seed(uint32_t seed);
int get_random();
uint32_t get_random_seed();

// The runtime generator that the rules seed and roll: seeded from the clock
// at start-up and with an order's tick stamp before each order of the kinds
// A B C D M R Y; rolls are rt_rand() % n.
constexpr int RT_RAND_MAX = 32767;
void rt_srand(uint32_t seed);
int rt_rand();
// Its seed, for tests and for code that saves and restores it.
uint32_t rt_get_seed();
