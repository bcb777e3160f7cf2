// The plain Windows Yes/No box for technical notices.
#pragma once

// Formats the text (at most 2047 characters), records it in the trace log
// (kind 5, and in the AI log while the computer plays), shows a Yes/No box
// captioned "A Message" owned by the focus window and returns 6 or 7.
// Tests answer it through gMessageBoxHook (shell/errors.h).
int system_message_box(const char *format, ...) __attribute__((format(printf, 1, 2)));
