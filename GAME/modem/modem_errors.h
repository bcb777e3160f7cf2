// The modem error codes and their report.
#pragma once

// The text of a code; null for 0 and for codes without a text of their own.
const char *modem_error_text(int code);
// Shows the error of a code with the place of the failure (none when
// where is null or empty); code 0 shows nothing.
void report_modem_error(int code, const char *where);
