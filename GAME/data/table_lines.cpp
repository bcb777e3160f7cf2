/*
 * Reads tab-separated text tables line by line from a copy in memory, and writes finished files in
 * whole pieces with each failure reported. On the way in, TableLineReader takes the stream whole,
 * next hands out its lines, and the column and number helpers work inside the caller's buffer. On
 * the way out, write_whole_file either puts the file in the thread's held list or creates, writes
 * and flushes it, the flush going to a helper thread while a batch is open. Kept reports, held
 * files and batches belong to one thread, whereas the chain of HeldTableFile objects is one global
 * for the whole program.
 */
#include "data/table_lines.h"

#include <cerrno>
#include <cstdarg>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <io.h>
#include <windows.h>

#include "shell/errors.h"

int read_table_line(FILE *f, char *buf, int size)
{
    return fgets(buf, size, f) != nullptr;
}

TableLineReader::TableLineReader(FILE *f)
{
    size_t room = 0;
    // The buffer starts at 64 KB and doubles when full. text_ changes only after realloc
    // succeeded, so what was read before stays owned and the destructor can free it.
    for (;;) {
        if (size_ == room) {
            size_t bigger = room ? room * 2 : 64 * 1024;
            char *grown = static_cast<char *>(realloc(text_, bigger));
            if (!grown)
                break;
            text_ = grown;
            room = bigger;
        }
        size_t got = fread(text_ + size_, 1, room - size_, f);
        size_ += got;
        if (got == 0)
            break;
    }
}

// The const_cast only lets both constructors share one field: with owns_ false the text is not
// freed here, and next only reads it. A null text counts as empty, whatever size says.
TableLineReader::TableLineReader(const char *text, size_t size)
    : text_(const_cast<char *>(text)), size_(text ? size : 0), owns_(false)
{
}

TableLineReader::~TableLineReader()
{
    if (owns_)
        free(text_);
}

namespace {
HeldTableFile *gHeldTableFile;   // the innermost one
}

HeldTableFile::HeldTableFile(const char *folder, const char *name, FILE *f)
    : folder_(folder ? folder : ""), name_(name ? name : ""), has_folder_(folder != nullptr),
      outer_(gHeldTableFile)
{
    // Linked in even when f is null, so that the destructor can restore outer_ without a test.
    // Holders must therefore end in the reverse order of their making, as nested locals do.
    gHeldTableFile = this;
    if (!f)
        return;
    text_ = new TableLineReader(f);
    fclose(f);
}

HeldTableFile::~HeldTableFile()
{
    gHeldTableFile = outer_;
    delete text_;
}

// Searches from the innermost holder outwards, passing over those that hold no text. A null folder
// matches only a holder made with a null folder, not one made with "". The result is const and
// belongs to its holder, so a caller starts a reader of its own on the text and must finish before
// the holder ends.
const TableLineReader *HeldTableFile::find(const char *folder, const char *name)
{
    for (const HeldTableFile *h = gHeldTableFile; h; h = h->outer_)
        if (h->text_ && h->has_folder_ == (folder != nullptr) && (!folder || h->folder_ == folder) && name &&
            h->name_ == name)
            return h->text_;
    return nullptr;
}

// Works as fgets does: the newline stays in buf, and a line too long for it comes out in pieces.
// With size 499, a line of 600 characters counting its newline gives 498 and then 102. A size
// below 2 leaves no room for a character and ends the reading.
int TableLineReader::next(char *buf, int size)
{
    if (pos_ >= size_ || size < 2)
        return 0;
    size_t limit = size_ - pos_;
    if (limit > (size_t)(size - 1))
        limit = (size_t)(size - 1);
    const char *from = text_ + pos_;
    const char *end = static_cast<const char *>(memchr(from, '\n', limit));
    size_t n = end ? (size_t)(end - from) + 1 : limit;
    memcpy(buf, from, n);
    buf[n] = 0;
    pos_ += n;
    return 1;
}

// Read by hand as strtoll reads base 10 (the tables hold millions of
// numbers; the library's conversion goes through the locale for each).
int leading_number(const char *text)
{
    const char *p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        p++;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    long long v = 0;
    while (*p >= '0' && *p <= '9') {
        // Further digits are skipped once v is past INT_MAX + 1, so v cannot overflow however long
        // the number is. "99999999999" stops growing at 9999999999 and is clamped to INT_MAX,
        // while "-2147483648" still comes out exactly.
        if (v <= (long long)INT_MAX + 1)
            v = v * 10 + (*p - '0');
        p++;
    }
    if (negative)
        v = -v;
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return (int)v;
}

// The columns are pointers into line, which is cut up with zeros and must outlive them. An empty
// cell makes no column but moves the later ones down: "a", two tabs, "b" gives two columns. A
// newline at the end stays in the last column.
int split_tab_columns(char *line, char **cols, int max)
{
    int n = 0;
    char *p = line;
    while (*p && n < max) {
        while (*p == '\t')
            p++;
        if (!*p)
            break;
        cols[n++] = p;
        while (*p && *p != '\t')
            p++;
        if (*p)
            *p++ = 0;
    }
    return n;
}

int column_number(char **cols, int n, int i)
{
    return i < n ? leading_number(cols[i]) : 0;
}

// The result is ended with a zero whenever size is positive; otherwise dst is left alone. src must
// not be null.
void copy_text(char *dst, int size, const char *src)
{
    if (size <= 0)
        return;
    size_t len = strlen(src);
    if (len > (size_t)(size - 1))
        len = (size_t)(size - 1);
    memcpy(dst, src, len);
    dst[len] = 0;
}

void remove_chars(char *text, char c)
{
    char *out = text;
    for (char *p = text; *p; p++)
        if (*p != c)
            *out++ = *p;
    *out = 0;
}

// n counts from 0. For "3, -12,7" and n = 1, p stops after the first comma, the blank is dropped
// and "-12" is converted. Characters dropped inside a number join its digits, so "1a2" reads as
// 12.
int nth_list_number(const char *text, int n)
{
    const char *p = text;
    for (int i = 0; i < n; i++) {
        p = strchr(p, ',');
        if (!p)
            return 0;
        p++;
    }
    char digits[32];
    int len = 0;
    for (; *p && *p != ','; p++)
        if ((*p >= '0' && *p <= '9') || *p == '-')
            if (len < (int)sizeof(digits) - 1)
                digits[len++] = *p;
    digits[len] = 0;
    return leading_number(digits);
}

void report_file_not_found(const char *path)
{
    fatal_error(0, "File not found", path, 0);
}

FileWriteSeam gFileWriteSeam;

// A nonzero answer from the seam takes the place of a failed fopen, so both go through the same
// report and return null.
static FILE *open_table_file(const char *path, const char *mode)
{
    FILE *f = (gFileWriteSeam && gFileWriteSeam(path)) ? nullptr : fopen(path, mode);
    if (!f)
        fatal_error(0, "File problems", path, 0);
    return f;
}

FILE *create_table_file(const char *path)
{
    return open_table_file(path, "wt");
}

void append_row(std::string &out, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    // Plain text and numbers gather in a small buffer that goes to out in
    // one append; a string goes straight to out.
    char buf[256];
    int len = 0;
    for (const char *p = format; *p; p++) {
        // One pass adds at most 11 characters ("-2147483648"), so this single check leaves room
        // for any conversion that goes through buf.
        if (len > (int)sizeof buf - 16) {
            out.append(buf, (size_t)len);
            len = 0;
        }
        if (*p != '%') {
            buf[len++] = *p;
            continue;
        }
        char digits[12];
        int n = 0;
        switch (*++p) {
        case 'd': {
            int v = va_arg(args, int);
            // Negated as unsigned, because -INT_MIN does not fit an int; the result is 2147483648.
            // The digits are made last first and then copied backwards.
            unsigned u = v < 0 ? 0u - (unsigned)v : (unsigned)v;
            do
                digits[n++] = (char)('0' + u % 10);
            while (u /= 10);
            if (v < 0)
                buf[len++] = '-';
            while (n)
                buf[len++] = digits[--n];
            break;
        }
        case 'u': {
            unsigned u = va_arg(args, unsigned);
            do
                digits[n++] = (char)('0' + u % 10);
            while (u /= 10);
            while (n)
                buf[len++] = digits[--n];
            break;
        }
        case 'c': buf[len++] = (char)va_arg(args, int); break;
        case 's': {
            const char *text = va_arg(args, const char *);
            // The gathered text has to go out before the string, or the row's parts would change
            // places.
            out.append(buf, (size_t)len);
            len = 0;
            out += text ? text : "(null)";
            break;
        }
        case '%': buf[len++] = '%'; break;
        default:
            // Not a table row's conversion: a fault of the caller.
            out.append(buf, (size_t)len);
            assert_failed(0, "append_row: unknown conversion", __FILE_NAME__, __LINE__);
            va_end(args);
            return;
        }
    }
    out.append(buf, (size_t)len);
    va_end(args);
}

namespace {
// Null in either pointer means the normal course: reports shown at once, files written to the
// disk.
thread_local FileReports *t_reports;
thread_local HeldFiles *t_held;
}  // namespace

void report_file_failure(const char *text, const char *path)
{
    if (t_reports) {
        t_reports->push_back({text ? text : "", path ? path : ""});
        return;
    }
    fatal_error(0, text, path, 0);
}

void keep_file_reports(FileReports *into)
{
    t_reports = into;
}

// Passes through report_file_failure, so a thread that keeps reports itself adds these to its own
// list. That list must not be the one being shown, since it would grow under the loop.
void show_file_reports(const FileReports &reports)
{
    for (const FileReport &r : reports)
        report_file_failure(r.text.c_str(), r.path.c_str());
}

void hold_written_files(HeldFiles *into)
{
    t_held = into;
}

bool holding_written_files()
{
    return t_held != nullptr;
}

void hold_file_made_later(const char *path, bool crlf, const char *create_failure,
                          std::function<void(std::string &)> make)
{
    // make is called only in write_held_file, so whatever it captures must still be valid then.
    // The empty create_name makes a create failure name the path.
    if (t_held)
        t_held->push_back({path, "", create_failure, "", crlf, std::move(make)});
}

// Must run where files are not held back: on a holding thread write_whole_file would put the file
// into that thread's list again.
int write_held_file(const HeldFile &f)
{
    std::string made;
    if (f.make)
        f.make(made);
    const std::string &data = f.make ? made : f.data;
    return write_whole_file(f.path.c_str(), data.data(), data.size(), f.crlf, f.create_failure.c_str(),
                            f.create_name.empty() ? nullptr : f.create_name.c_str());
}

// The files of an open write batch, written and waiting for their flush.
constexpr int MAX_PENDING_FILES = 32;
// The flush thread writes flushed, and the owner reads it only after waiting for that thread. The
// entry must stay in its place until then, because the thread holds a pointer to it.
struct PendingFile {
    HANDLE file;
    HANDLE thread;
    char path[MAX_PATH + 16];
    bool flushed;
};
// Each thread has its own batch (a save on its own thread and the game's).
static thread_local PendingFile s_pending[MAX_PENDING_FILES];
static thread_local int s_num_pending;
static thread_local int s_batch_depth;

static DWORD WINAPI flush_pending(void *arg)
{
    PendingFile *f = static_cast<PendingFile *>(arg);
    f->flushed = FlushFileBuffers(f->file) != 0;
    return 0;
}

// Closes a written file; 0, or -1 after the report (bad: a step before the
// close failed).
static int written_file_result(const char *path, bool bad)
{
    // The seam stands for the close step and is asked only when the earlier steps succeeded, so a
    // file gets one report at most.
    if (!bad && gFileWriteSeam && gFileWriteSeam(path))
        bad = true;
    if (bad)
        report_file_failure("Unable to write to file", path);
    return bad ? -1 : 0;
}

static int finish_written_file(HANDLE file, const char *path, bool bad)
{
    // Closed even after a failed flush, so that the handle is released either way.
    if (!CloseHandle(file))
        bad = true;
    return written_file_result(path, bad);
}

int write_table_text(const char *path, const std::string &text)
{
    return write_whole_file(path, text.data(), text.size(), true, "File problems");
}

int write_whole_file(const char *path, const char *data, size_t size, bool crlf, const char *create_failure,
                     const char *create_name)
{
    if (t_held) {
        t_held->push_back({path, std::string(data, size), create_failure, create_name ? create_name : "", crlf, {}});
        return 0;
    }
    // The line ends a text stream would write, made here so that the file
    // goes to the disk in one write instead of one per buffer of the stream.
    std::string lines;
    // The newlines are counted first so that lines gets its exact size: "a\nb" has 3 bytes and one
    // newline, giving 4. lines is declared outside this block because data points into it until
    // the writing is done.
    if (crlf) {
        size_t ends = 0;
        for (const char *p = data, *end = data + size; (p = static_cast<const char *>(memchr(p, '\n', (size_t)(end - p))));
             p++)
            ends++;
        lines.resize(size + ends);
        char *out = lines.data();
        const char *p = data, *end = data + size;
        while (p < end) {
            const char *nl = static_cast<const char *>(memchr(p, '\n', (size_t)(end - p)));
            size_t n = (size_t)((nl ? nl : end) - p);
            memcpy(out, p, n);
            out += n;
            p += n;
            if (nl) {
                *out++ = '\r';
                *out++ = '\n';
                p++;
            }
        }
        data = lines.data();
        size = lines.size();
    }
    HANDLE file = INVALID_HANDLE_VALUE;
    if (!(gFileWriteSeam && gFileWriteSeam(path)))
        file = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        report_file_failure(create_failure, create_name ? create_name : path);
        return -1;
    }
    bool bad = false;
    while (!bad && size > 0) {
        // WriteFile takes a 32-bit count, so large data goes in pieces of at most 1 GB. The loop
        // also carries on after a partial write, and a write of no bytes counts as failed because
        // it would otherwise repeat forever.
        DWORD piece = size > 0x40000000u ? 0x40000000u : (DWORD)size, done = 0;
        if (!WriteFile(file, data, piece, &done, nullptr) || done == 0)
            bad = true;
        data += done;
        size -= done;
    }
    if (bad) {
        CloseHandle(file);
        report_file_failure("Unable to write to file", path);
        return -1;
    }
    // The 0 returned here says only that the data was written; a failed flush shows up in
    // end_write_batch. When all 32 places are taken, the file is flushed and closed at once below.
    if (s_batch_depth > 0 && s_num_pending < MAX_PENDING_FILES) {
        // Flushed on a thread of its own while the caller goes on.
        PendingFile &f = s_pending[s_num_pending++];
        f.file = file;
        copy_text(f.path, sizeof f.path, path);
        f.flushed = false;
        f.thread = CreateThread(nullptr, 64 * 1024, flush_pending, &f, 0, nullptr);
        return 0;
    }
    // On the disk before the caller relies on the file (a save set replaces
    // the previous one only after this).
    if (!FlushFileBuffers(file))
        bad = true;
    return finish_written_file(file, path, bad);
}

// The mark is the index of the batch's first file. If an outer batch has 2 files waiting, an inner
// one gets mark 2, and its end closes from index 2 on and leaves the first two waiting.
int begin_write_batch()
{
    s_batch_depth++;
    return s_num_pending;
}

int end_write_batch(int mark)
{
    if (s_batch_depth > 0)
        s_batch_depth--;
    for (int i = mark; i < s_num_pending; i++) {
        PendingFile &f = s_pending[i];
        if (f.thread) {
            WaitForSingleObject(f.thread, INFINITE);
            CloseHandle(f.thread);
        } else {
            flush_pending(&f);   // no thread: flushed here
        }
    }
    // The files go out of the list before a report, which may save a game.
    PendingFile done[MAX_PENDING_FILES];
    int n = s_num_pending - mark;
    memcpy(done, s_pending + mark, (size_t)n * sizeof done[0]);
    s_num_pending = mark;
    int result = 0;
    for (int i = 0; i < n; i++)
        if (finish_written_file(done[i].file, done[i].path, !done[i].flushed) < 0)
            result = -1;
    return result;
}

int close_table_file(FILE *f, const char *path)
{
    if (!f)
        return -1;
    // The order matters: fflush hands the stream's buffer to the system, and only then can _commit
    // put it on the disk. fclose runs even after a failure, to release the stream.
    bool bad = ferror(f) != 0;
    if (fflush(f) != 0)
        bad = true;
    // On the disk before the caller relies on the file (a save set replaces
    // the previous one only after this).
    if (!bad && _commit(_fileno(f)) != 0)
        bad = true;
    if (fclose(f) != 0)
        bad = true;
    return written_file_result(path, bad);
}

// Uses the same pass as the real reading, so a count taken to size a table follows the same range
// test and also takes a held text.
int count_lines_in_range(const char *path, int lo, int hi)
{
    return read_lines_in_range(path, lo, hi, INT_MAX, [](char *, int) {});
}
