// Fuzz target of the score-file reader: any bytes, read as a file, must give
// one of the reader's results without a crash, a leak or an allocation
// beyond the file; what it accepts must be written back and read again the
// same way.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <sanitizer/allocator_interface.h>

#include "riddle/score_file.h"

// While the reader runs, no allocation may outgrow the input: strings are
// at most the bytes left, and the entry table holds at most the entries the
// rest of the file could still hold (80 bytes each here, 33 on file at least).
static size_t allocation_limit;

static void check_allocation(const volatile void *, size_t size)
{
    if (allocation_limit && size > allocation_limit)
        abort();
}

static void ignore_free(const volatile void *) {}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    __sanitizer_install_malloc_and_free_hooks(check_allocation, ignore_free);
    return 0;
}

static int same_string(const ScoreString &a, const ScoreString &b)
{
    return a.length == b.length && memcmp(a.bytes, b.bytes, a.length) == 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FILE *file = fmemopen((void *)data, size, "rb");
    if (!file)
        return 0; // glibc refuses an empty buffer
    // The stream's own buffer, given here so that the check below sees only
    // what the reader allocates.
    static char stream_buffer[BUFSIZ];
    setvbuf(file, stream_buffer, _IOFBF, sizeof stream_buffer);
    ScoreFile score = {};
    allocation_limit = 3 * size + 128;
    int result = read_score_file(file, &score);
    allocation_limit = 0;
    fclose(file);
    if (result != SCORE_READ_OK && result != SCORE_READ_LATER_YEAR && result != SCORE_READ_FORGED_YEAR &&
        result != SCORE_READ_NOT_SCORE_FILE && result != SCORE_READ_DAMAGED)
        abort();

    if (result == SCORE_READ_OK) {
        char *written = NULL;
        size_t written_size = 0;
        FILE *out = open_memstream(&written, &written_size);
        if (write_score_file(out, &score) != 0)
            abort();
        fclose(out);
        FILE *again = fmemopen(written, written_size, "rb");
        ScoreFile reread = {};
        if (read_score_file(again, &reread) != SCORE_READ_OK || reread.entry_count != score.entry_count ||
            !same_string(reread.nickname, score.nickname))
            abort();
        for (uint32_t i = 0; i < score.entry_count; i++)
            if (!same_string(reread.entries[i].answer, score.entries[i].answer) ||
                memcmp(reread.entries[i].award_time, score.entries[i].award_time, SCORE_TIME_SIZE) != 0)
                abort();
        fclose(again);
        release_score_file(&reread);
        free(written);
    }
    release_score_file(&score);
    return 0;
}
