// Small text routines. Those that return text return a static buffer of
// their own, overwritten by the next call; an over-long text is cut to fit.
#pragma once

// The characters before the first blank (all of them when there is none).
char *get_first_word(const char *text);
// The characters in reverse order.
char *reverse_text(const char *text);
// The last blank-separated word.
char *get_last_word(const char *text);
// Last word of the leader name, "'s " and the branch's word for the level
// (0-3; another level adds no word).
char *format_org_name(const char *leader_name, int branch, int level);
// The name without leading and trailing blanks, "'s " and the branch's word
// for the command level (the editor's default unit name).
char *format_name_with_rank(const char *name, int branch, int level);
// 1 + the number of times c occurs (1 for an empty text).
int count_char_fields(const char *text, char c);
// The number of blank-separated words.
int count_tokens(const char *text);
// The n-th (from 0) blank-separated word, or null when there are fewer.
char *get_token(const char *text, int n);
// The n-th (from 0) field between separators, reduced to its digits and
// minus signs and converted; a missing or digit-less field (or n < 0) gives 0.
int get_nth_number(const char *text, char separator, int n);
// Removes every c in place; returns the new length + 1.
int remove_char(char *text, char c);
// Keeps only the digits in place; a text without digits becomes "0" (so
// even an empty text needs room for two characters).
void keep_digits_only(char *text);
void swap_ints(int *a, int *b);

// Sizes of the static buffers (terminator included).
constexpr int ORG_NAME_SIZE = 183;
constexpr int WORD_SIZE = 99;
constexpr int REVERSED_SIZE = 207;
constexpr int TOKEN_COPY_SIZE = 103;
