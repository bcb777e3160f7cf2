// Binary files of the game's own formats, registered in the open-file table.
#include "shell/binary_files.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include "shell/errors.h"
#include "shell/open_files.h"

#include <windows.h>

int open_binary_file(const char *path)
{
    if (!path)
        return -9999;
    // Write access is part of the request, so a file marked read-only fails here even if the
    // caller means to read it.
    int handle = _open(path, _O_RDWR | _O_BINARY);
    if (handle < 0) {
        fatal_error(-73, path, __FILE_NAME__, __LINE__);
        return -1;
    }
    register_open_file(handle);
    return handle;
}

int create_binary_file(const char *path)
{
    if (!path)
        return -1;
    // Any old content is lost at once. Failure is not reported here as it is in open_binary_file,
    // so the caller must check for -1.
    int handle = _open(path, _O_CREAT | _O_TRUNC | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (handle < 0)
        return -1;
    register_open_file(handle);
    return handle;
}

int file_exists(const char *path)
{
    if (!path)
        return 0;
    DWORD attributes = GetFileAttributesA(path);
    // A folder of that name counts as no file.
    return (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
               ? 1
               : 0;
}
