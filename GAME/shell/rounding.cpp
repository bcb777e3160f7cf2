/*
 * Both functions shift away from zero, then let the cast truncate: 2.1 gives 2 nearest, 3 up.
 */
#include "shell/rounding.h"

int round_nearest(double v)
{
    return v >= 0 ? (int)(v + 0.5) : (int)(v - 0.5);
}

int round_up(double v)
{
    return v >= 0 ? (int)(v + 0.999999999) : (int)(v - 0.999999999);
}
