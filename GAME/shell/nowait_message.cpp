// Least form until the notice dialog is built: nothing is shown.
#include "shell/nowait_message.h"

void nowait_message(int, int, ...) {}

void close_nowait_message() {}
