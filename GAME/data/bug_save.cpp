// Least body until the save sets exist: nothing is saved.
#include "data/bug_save.h"

int save_bug_game()
{
    return 0;
}
