// The open-file table and the checked transfers of the binary formats.
#include "shell/open_files.h"

#include <cstdio>

#include <fcntl.h>
#include <io.h>

#include "shell/message_texts.h"
#include "shell/errors.h"

// Keeps the descriptors of open files in a fixed table where -1 marks a free slot, and turns short
// transfers into fatal errors. read_file_block runs the whole cycle itself: open, register, seek,
// read, unregister, close. checked_read and checked_write work on a handle the caller opened and
// close it when they fail. The initializer spells out every slot because 0 is a valid descriptor
// and could not stand for a free one.
static int open_files[MAX_OPEN_FILES] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                         -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

void clear_open_file_table()
{
    for (int &slot : open_files)
        slot = -1;
}

int find_open_file(int handle)
{
    for (int i = 0; i < MAX_OPEN_FILES; i++)
        if (open_files[i] == handle)
            return i;
    return -1;
}

void register_open_file(int handle)
{
    int pos = find_open_file(handle);
    if (pos != -1) {
        assert_failed(0, "pos == -1", __FILE_NAME__, __LINE__);
        return;
    }
    // Searching for -1 finds the first free slot, so a result of -1 means that all 20 are taken.
    pos = find_open_file(-1);
    if (pos == -1) {
        assert_failed(0, "pos != -1", __FILE_NAME__, __LINE__);
        return;
    }
    open_files[pos] = handle;
}

void unregister_open_file(int handle)
{
    int pos = find_open_file(handle);
    if (pos == -1) {
        assert_failed(0, "pos != -1", __FILE_NAME__, __LINE__);
        return;
    }
    open_files[pos] = -1;
}

// A short transfer leaves neither an open handle nor its table entry.
static void drop_file(int handle)
{
    // Unregistering a handle that is not in the table would raise an assertion.
    if (find_open_file(handle) != -1)
        unregister_open_file(handle);
    _close(handle);
}

int checked_read(int handle, void *buffer, int length, const char *file, int line)
{
    int n = _read(handle, buffer, static_cast<unsigned>(length));
    // Catches both the end of the file and the -1 of a failed _read. The handle is already closed
    // when fatal_error runs, so a caller that gets control back must not use it again.
    if (n < length) {
        drop_file(handle);
        fatal_error(-4, "Unable to read from file", file, line);
    }
    return n < 0 ? 0 : n;
}

int checked_write(int handle, const void *buffer, int length, const char *file, int line)
{
    int n = _write(handle, buffer, static_cast<unsigned>(length));
    if (n < length) {
        drop_file(handle);
        const char *text = MessageText[358] ? MessageText[358] : "Unable to write to file";
        fatal_error(-4, text, file, line);
    }
    return n < 0 ? 0 : n;
}

int read_file_block(const char *name, void *buffer, int offset, int length)
{
    if (!name)
        return -1;
    int handle = _open(name, _O_RDONLY | _O_BINARY);
    if (handle < 0) {
        fatal_error(-4, "", __FILE_NAME__, __LINE__);
        return -1;
    }
    register_open_file(handle);
    if (offset > 0)
        _lseek(handle, offset, SEEK_SET);
    int n = _read(handle, buffer, static_cast<unsigned>(length));
    if (n < length) {
        char text[512];
        snprintf(text, sizeof text, "filename = (%s)  total_bytes = (%d), len_read=(%d)", name,
                 length, n);
        fatal_error(-5, text, __FILE_NAME__, __LINE__);
    }
    // The handle is missing here if registration found the table full.
    if (find_open_file(handle) != -1)
        unregister_open_file(handle);
    _close(handle);
    return n;
}
