// The score file: five plain magic bytes "KX737", then, scrambled through the
// key stream from its first byte on, the year, the player's nickname and one
// entry per bâton won (each behind a marker byte 1), closed by a byte 0.
// Numbers are little-endian; a string is a 32-bit length and its bytes.
#ifndef DENTOPLEX_SCORE_FILE_H
#define DENTOPLEX_SCORE_FILE_H

#include <stdint.h>
#include <stdio.h>

#define SCORE_MAGIC "KX737"
#define SCORE_MAGIC_SIZE 5
#define SCORE_YEAR 2012
#define SCORE_TIME_SIZE 16

// Windows-1252 bytes; `bytes` holds `length` bytes and a zero after them,
// so that a string can also be shown as it is.
struct ScoreString {
    uint32_t length;
    char *bytes;
};

struct ScoreEntry {
    ScoreString title;
    ScoreString riddle;
    ScoreString name;
    ScoreString answer;
    // A SYSTEMTIME as stored: kept and written back, never interpreted.
    uint8_t award_time[SCORE_TIME_SIZE];
};

// Owns its nickname, entries and their strings. Zero-initialised it is an
// empty record; release_score_file makes it one again.
struct ScoreFile {
    char magic[SCORE_MAGIC_SIZE];
    uint16_t year;
    ScoreString nickname;
    ScoreEntry *entries;
    uint32_t entry_count;
    uint32_t entry_capacity;
};

// Results of read_score_file.
enum {
    SCORE_READ_OK = 0,
    SCORE_READ_LATER_YEAR = -1,      // 2013 to 2019: a later version's file
    SCORE_READ_FORGED_YEAR = -2,     // any other year but 2012
    SCORE_READ_NOT_SCORE_FILE = -3,  // shorter than the magic, or another magic
    SCORE_READ_DAMAGED = -4          // ends too early, lies about a length, or cannot be read
};

// Reads a whole score file from the current position of a file opened "rb".
// Stops at the end marker (or at the end of the file between entries).
// Whatever the result, the record holds only what was read and must be
// released by the caller.
int read_score_file(FILE *file, ScoreFile *score);
// Writes the whole record; returns 0, or -1 when a write failed.
int write_score_file(FILE *file, const ScoreFile *score);

// A new record of this program's kind: magic, year 2012, the nickname.
// Returns 0, or -1 when out of memory.
int start_score_file(ScoreFile *score, const char *nickname);
// Appends an entry holding its own copies; returns 0, or -1 when out of memory.
int append_score_entry(ScoreFile *score, const char *title, const char *riddle, const char *name,
                       const char *answer, const uint8_t award_time[SCORE_TIME_SIZE]);
void release_score_file(ScoreFile *score);

#endif
