// Small text routines over static result buffers. Names come from data
// files, so every copy is bounded and cut to its buffer.
#include "shell/text_helpers.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "data/data_services.h"

// Cuts words, fields and numbers out of text and builds display names from them. The calls that
// return text use static buffers, one for each routine, so a result lasts until the next call of
// the same routine; format_org_name also overwrites the result of get_last_word. Text too long for
// its buffer is cut, not refused.
static char first_word[WORD_SIZE];
static char reversed[REVERSED_SIZE];
static char last_word[REVERSED_SIZE];
static char org_name[ORG_NAME_SIZE];
static char ranked_name[ORG_NAME_SIZE];
static char tokens_copy[WORD_SIZE];
static char token_copy[TOKEN_COPY_SIZE];

// Copies at most size - 1 characters of src and terminates.
static void copy_cut(char *dst, const char *src, size_t size)
{
    // Null counts as empty text. size must be at least 1, since size - 1 is unsigned.
    size_t n = strnlen(src ? src : "", size - 1);
    memcpy(dst, src ? src : "", n);
    dst[n] = '\0';
}

char *get_first_word(const char *text)
{
    copy_cut(first_word, text, sizeof first_word);
    char *blank = strchr(first_word, ' ');
    if (blank)
        *blank = '\0';
    return first_word;
}

static void reverse_into(char *out, size_t size, const char *text)
{
    size_t n = strnlen(text ? text : "", size - 1);
    for (size_t i = 0; i < n; i++)
        out[i] = text[n - 1 - i];
    out[n] = '\0';
}

char *reverse_text(const char *text)
{
    reverse_into(reversed, sizeof reversed, text);
    return reversed;
}

char *get_last_word(const char *text)
{
    char back[REVERSED_SIZE];
    reverse_into(back, sizeof back, text);
    // Reversing puts the last word first: "Red Lion" becomes "noiL deR", is cut to "noiL" and
    // turned back into "Lion". A trailing blank leaves an empty result.
    char *blank = strchr(back, ' ');
    if (blank)
        *blank = '\0';
    reverse_into(last_word, sizeof last_word, back);
    return last_word;
}

char *format_org_name(const char *leader_name, int branch, int level)
{
    const char *word = "";
    // A level outside 0 to 3, a branch outside the table or no table at all leaves the word empty,
    // and the name still comes out with its 's and a blank.
    if (level >= 0 && level <= 3 && gBranchTable && branch >= 0 && branch < gNumBranches)
        word = gBranchTable[branch].level_word[level];
    snprintf(org_name, sizeof org_name, "%s's %s", get_last_word(leader_name), word);
    return org_name;
}

char *format_name_with_rank(const char *name, int branch, int level)
{
    while (name && *name == ' ')
        name++;
    char trimmed[WORD_SIZE];
    copy_cut(trimmed, name ? name : "", sizeof trimmed);
    // Trailing blanks go after the cut to the buffer, so a blank that the cut leaves at the end is
    // removed too.
    for (size_t n = strlen(trimmed); n > 0 && trimmed[n - 1] == ' '; n--)
        trimmed[n - 1] = 0;
    const char *word = "";
    if (level >= 0 && level <= 3 && gBranchTable && branch >= 0 && branch < gNumBranches)
        word = gBranchTable[branch].level_word[level];
    snprintf(ranked_name, sizeof ranked_name, "%s's %s", trimmed, word);
    return ranked_name;
}

// Counts the separators plus one, so empty or null text has one field and "a,,b" has three for a
// comma.
int count_char_fields(const char *text, char c)
{
    int count = 1;
    for (const char *p = text; p && *p; p++)
        if (*p == c)
            count++;
    return count;
}

int count_tokens(const char *text)
{
    copy_cut(tokens_copy, text, sizeof tokens_copy);
    int count = 0;
    bool in_word = false;
    for (const char *p = tokens_copy; *p; p++) {
        if (*p == ' ') {
            in_word = false;
        } else if (!in_word) {
            in_word = true;
            count++;
        }
    }
    return count;
}

char *get_token(const char *text, int n)
{
    copy_cut(token_copy, text, sizeof token_copy);
    if (n < 0)
        return nullptr;
    // Runs of blanks count as one gap, so token 1 of "  ab  cd" is "cd". The returned pointer lies
    // inside token_copy, not always at its start.
    char *p = token_copy;
    for (int i = 0;; i++) {
        while (*p == ' ')
            p++;
        if (*p == '\0')
            return nullptr;
        char *start = p;
        while (*p && *p != ' ')
            p++;
        if (i == n) {
            *p = '\0';
            return start;
        }
    }
}

int get_nth_number(const char *text, char separator, int n)
{
    if (!text || n < 0)
        return 0;
    const char *p = text;
    // Skips n separators, so field 0 is the text before the first one. Too few separators give 0.
    for (int i = 0; i < n; i++) {
        p = strchr(p, separator);
        if (!p)
            return 0;
        p++;
    }
    // The field reduced to its digits and minus signs, then converted the
    // way atoi does: one leading sign, then digits.
    char kept[WORD_SIZE];
    size_t k = 0;
    for (; *p && *p != separator; p++)
        if (((*p >= '0' && *p <= '9') || *p == '-') && k < sizeof kept - 1)
            kept[k++] = *p;
    kept[k] = '\0';
    const char *q = kept;
    bool negative = false;
    // A minus later in the field ends the number: "3-4" gives 3, while "1a2" gives 12.
    if (*q == '-') {
        negative = true;
        q++;
    }
    int64_t value = 0;
    // Growth stops once the value reaches INT32_MAX, so 64 bits cannot overflow however many
    // digits follow. After the clamp the lowest result is -2147483647.
    for (; *q >= '0' && *q <= '9'; q++)
        if (value < INT32_MAX)
            value = value * 10 + (*q - '0');
    if (value > INT32_MAX)
        value = INT32_MAX;
    return static_cast<int>(negative ? -value : value);
}

int remove_char(char *text, char c)
{
    // Works in place, as out never gets ahead of the read pointer. The result counts the
    // terminator: removing '-' from "a-b" returns 3.
    char *out = text;
    for (const char *p = text; *p; p++)
        if (*p != c)
            *out++ = *p;
    *out = '\0';
    return static_cast<int>(out - text) + 1;
}

void keep_digits_only(char *text)
{
    char *out = text;
    for (const char *p = text; *p; p++)
        if (*p >= '0' && *p <= '9')
            *out++ = *p;
    // Text without digits becomes "0", so the buffer needs room for two characters even when the
    // text is empty.
    if (out == text)
        *out++ = '0';
    *out = '\0';
}

void swap_ints(int *a, int *b)
{
    int t = *a;
    *a = *b;
    *b = t;
}
