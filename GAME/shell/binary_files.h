// Binary files opened through the open-file table.
#pragma once

// Read and write; the handle, -9999 for a null path, -1 after the fatal
// report of a file that cannot be opened.
int open_binary_file(const char *path);
// Created or truncated for writing; the handle, or -1.
int create_binary_file(const char *path);
int file_exists(const char *path);
