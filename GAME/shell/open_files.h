// The table of open file handles (at most 20 files open at a time) and the
// checked transfers of the binary file formats. Handles are those of _open.
#pragma once

constexpr int MAX_OPEN_FILES = 20;

void clear_open_file_table();
// Asserts "pos == -1" for a handle already present, "pos != -1" when full.
void register_open_file(int handle);
// Asserts "pos != -1" for a handle not present.
void unregister_open_file(int handle);
// The slot of the handle, or -1.
int find_open_file(int handle);

// Transfer length bytes. A short transfer unregisters and closes the file
// and is fatal_error -4 ("Unable to write to file" / "Unable to read from
// file") with the caller's file and line; the short count is returned.
int checked_read(int handle, void *buffer, int length, const char *file, int line);
int checked_write(int handle, const void *buffer, int length, const char *file, int line);
// Reads length bytes at offset of the named file: -1 without a name or when
// it cannot be opened (fatal_error -4); a short read is fatal_error -5.
int read_file_block(const char *name, void *buffer, int offset, int length);
