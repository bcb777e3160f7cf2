/*
 * Defines the two scroll origin integers, which start at zero.
 */
#include "screens/view_origin.h"

int gViewLeftCol;
int gViewTopRow;
