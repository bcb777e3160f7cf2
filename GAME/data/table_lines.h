// Line reading shared by the tab-separated table and map files.
#pragma once
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

constexpr int TABLE_LINE_BUFFER = 499;   // lines of up to 498 characters
constexpr int MAX_TABLE_COLUMNS = 64;

// The next line (or piece of a longer one) into buf; 0 at the end of the file.
int read_table_line(FILE *f, char *buf, int size);

// A whole text file read at once (as its stream translates it) and handed
// out line by line as read_table_line hands out the lines of the stream.
class TableLineReader {
public:
    explicit TableLineReader(FILE *f);
    // The lines of a text read before (not copied: it outlives the reader).
    TableLineReader(const char *text, size_t size);
    ~TableLineReader();
    TableLineReader(const TableLineReader &) = delete;
    TableLineReader &operator=(const TableLineReader &) = delete;
    int next(char *buf, int size);
    const char *text() const { return text_; }
    size_t size() const { return size_; }

private:
    char *text_ = nullptr;
    size_t size_ = 0;
    size_t pos_ = 0;
    bool owns_ = true;
};

// The text of one table file, read once and kept while this lives: the
// readers of that file (the same folder and name; a null folder for a path
// read as it is) take it instead of reading the file again, as a loader that
// counts a table's records and then reads them does. f is the file opened
// as those readers open it (closed here), or null: nothing is held.
class HeldTableFile {
public:
    HeldTableFile(const char *folder, const char *name, FILE *f);
    ~HeldTableFile();
    HeldTableFile(const HeldTableFile &) = delete;
    HeldTableFile &operator=(const HeldTableFile &) = delete;
    // The held text of that file, or null.
    static const TableLineReader *find(const char *folder, const char *name);

private:
    std::string folder_, name_;
    bool has_folder_;
    TableLineReader *text_ = nullptr;
    HeldTableFile *outer_;
};
// The leading number as a decimal conversion reads it (blanks skipped, a sign
// allowed); 0 when there is none. Values beyond the int range are clamped.
int leading_number(const char *text);
// Splits line in place at tabs, a run of tabs counting as one separator;
// returns the number of columns (at most max).
int split_tab_columns(char *line, char **cols, int max);
// The number in column i of the n split columns; 0 when the line has fewer.
int column_number(char **cols, int n, int i);
// Copies src into dst, cut to size - 1 characters.
void copy_text(char *dst, int size, const char *src);
// Removes every occurrence of c from text in place.
void remove_chars(char *text, char c);
// The n-th comma-separated number of text (digits and minus signs kept, other
// characters dropped); 0 when missing.
int nth_list_number(const char *text, int n);
// Counts the lines of a file whose leading number lies in lo..hi; -1 (after
// "File not found") when it cannot be opened.
int count_lines_in_range(const char *path, int lo, int hi);
// Reports a file that cannot be opened.
void report_file_not_found(const char *path);
// Creates path as a text file for writing; null (after "File problems") when
// it cannot be made.
FILE *create_table_file(const char *path);
// Appends text to out as printf would for a format of literal characters
// and the conversions %d, %u, %c, %s and %% only (a table row).
void append_row(std::string &out, const char *format, ...) __attribute__((format(printf, 2, 3)));
// Creates path and writes text into it in one piece, then closes it as
// close_table_file does; 0, or -1 after the same messages.
int write_table_text(const char *path, const std::string &text);
// Creates path, writes size bytes of data in one write and flushes them to
// the disk; 0, or -1 after the report: create_failure naming create_name
// (path when null) when the file cannot be made, "Unable to write to file"
// when a write, the flush or the close failed. crlf: each "\n" of data goes
// out as "\r\n", as a text stream writes it.
int write_whole_file(const char *path, const char *data, size_t size, bool crlf, const char *create_failure,
                     const char *create_name = nullptr);
// Between these two calls write_whole_file flushes each file it writes on
// a thread of its own (the disk takes them together, while the caller goes
// on) and leaves the close to end_write_batch, which waits for the flushes,
// then closes the files in order. begin_write_batch returns the mark that its end_write_batch
// takes (a batch opened inside another, by a save that a report makes,
// ends its own files only). end_write_batch: 0, or -1 after an "Unable to
// write to file" for each file whose flush or close failed.
int begin_write_batch();
int end_write_batch(int mark);
// Writes v in decimal at p; returns the end.
inline char *put_decimal(char *p, int v)
{
    unsigned u = v < 0 ? 0u - (unsigned)v : (unsigned)v;
    if (v < 0)
        *p++ = '-';
    char digits[10];
    int n = 0;
    do
        digits[n++] = (char)('0' + u % 10);
    while (u /= 10);
    while (n)
        *p++ = digits[--n];
    return p;
}
// Flushes the file to the disk and closes it; 0, or -1 (after "Unable to
// write to file") when a write, the flush or the close failed.
int close_table_file(FILE *f, const char *path);

// A failed step of a file's reading or writing, reported at once as
// fatal_error(0, text, path) does; on a thread whose reports are kept
// (keep_file_reports), added to its list instead, for the thread that
// waits for it to show.
struct FileReport {
    std::string text, path;
};
typedef std::vector<FileReport> FileReports;
void report_file_failure(const char *text, const char *path);
// Keeps this thread's reports in into from now on (null: reported at once).
void keep_file_reports(FileReports *into);
// Shows kept reports, in their order.
void show_file_reports(const FileReports &reports);

// A file that write_whole_file was asked to write while its thread held
// the files back (hold_written_files): what it would have written.
struct HeldFile {
    std::string path, data, create_failure, create_name;
    bool crlf;
    // When set, makes data where the file is written (from a copy of what
    // it shows, taken when it was held).
    std::function<void(std::string &)> make;
};
typedef std::vector<HeldFile> HeldFiles;
// From now on this thread's write_whole_file adds each file to into, as
// written, and touches no disk (null: written again).
void hold_written_files(HeldFiles *into);
// Whether this thread holds its files back.
bool holding_written_files();
// While this thread holds its files: adds path, whose text make writes into
// its argument where the file is written. Otherwise nothing.
void hold_file_made_later(const char *path, bool crlf, const char *create_failure,
                          std::function<void(std::string &)> make);
// Writes a held file as write_whole_file would have; 0, or -1 after the
// same reports.
int write_held_file(const HeldFile &f);

// Test seam: when set, it is asked at each create and each close of a table
// file; nonzero makes that step fail as a full or read-only disk would.
typedef int (*FileWriteSeam)(const char *path);
extern FileWriteSeam gFileWriteSeam;

// Hands take(line, n) each line of path whose leading number lies in lo..hi
// (n counts those lines from 0) until room of them are taken. Returns how many
// were taken, or -1 (after "File not found") when path cannot be opened.
template <typename Take>
int read_lines_in_range(const char *path, int lo, int hi, int room, Take take)
{
    const TableLineReader *held = HeldTableFile::find(nullptr, path);
    FILE *f = held ? nullptr : fopen(path, "rt");
    if (!held && !f) {
        report_file_not_found(path);
        return -1;
    }
    char line[TABLE_LINE_BUFFER];
    int n = 0;
    auto run = [&](TableLineReader &lines) {
        while (n < room && lines.next(line, sizeof line)) {
            int lead = leading_number(line);
            if (lead < lo || lead > hi)
                continue;
            take(line, n);
            n++;
        }
    };
    if (held) {
        TableLineReader lines(held->text(), held->size());
        run(lines);
    } else {
        TableLineReader lines(f);
        run(lines);
        fclose(f);
    }
    return n;
}
