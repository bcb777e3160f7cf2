// The data folders of section main of tarnwick.ini, each ending in a
// backslash ("error" while the key is missing).
#pragma once
#include <cstdio>

#include "data/data_services.h"
#include "data/table_lines.h"

// Reads the four keys from tarnwick.ini in the current folder.
void read_data_paths();

// Changes the working folder for the length of a reader and back on every
// return. A folder that does not exist leaves the working folder as it is.
struct WorkingFolder {
    char saved[260];
};
void enter_data_folder(WorkingFolder *wf, const char *folder);
void leave_data_folder(WorkingFolder *wf);

// Enters folder and opens file_name there for reading (the name, without its
// line end, is left in name). A file that cannot be opened is reported as
// "File not found" and the folder left again: the result is then null.
FILE *open_in_data_folder(WorkingFolder *wf, const char *folder, const char *file_name, char *name, int size);

// Reads file_name in folder line by line (the folder is left again before the
// return): visit(line) returns 0 to go on, or a value that ends the reading
// and is returned. Returns 0 at the end of the file, -1 when it cannot be
// opened.
template <typename Visit>
int read_data_folder_lines(const char *folder, const char *file_name, char *name, int size, Visit visit)
{
    WorkingFolder wf;
    char line[TABLE_LINE_BUFFER];
    int result = 0;
    if (const TableLineReader *held = HeldTableFile::find(folder, file_name)) {
        // The text read before, in the folder as a read of the file is.
        enter_data_folder(&wf, folder);
        copy_text(name, size, file_name);
        remove_chars(name, '\n');
        TableLineReader lines(held->text(), held->size());
        while (result == 0 && lines.next(line, sizeof line))
            result = visit(line);
        leave_data_folder(&wf);
        return result;
    }
    FILE *f = open_in_data_folder(&wf, folder, file_name, name, size);
    if (!f)
        return -1;
    TableLineReader lines(f);
    while (result == 0 && lines.next(line, sizeof line))
        result = visit(line);
    fclose(f);
    leave_data_folder(&wf);
    return result;
}

// Opens file_name in folder as open_in_data_folder does, without a report
// (null when it does not open); the working folder is left as it was.
FILE *open_data_file_quietly(const char *folder, const char *file_name);
