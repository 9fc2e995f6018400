// Reading and writing the score file through the key stream.
#include "riddle/score_file.h"

#include <stdlib.h>
#include <string.h>

#include "riddle/key_stream.h"

// A file being read, with the number of bytes it still holds, so that no
// length read from it can ask for more than is there.
struct ScoreInput {
    FILE *file;
    // Set once by bytes_to_end and lowered by each successful read_bytes, so every length read
    // later is checked against what the file still truly holds.
    uint64_t left;
};

// Smallest entry on file: marker, four empty strings, the time.
static const uint32_t smallest_entry_size = 1 + 4 * 4 + SCORE_TIME_SIZE;

// A request larger than what is left fails before fread is called. A zero-length request reads
// nothing and succeeds.
static int read_bytes(ScoreInput *input, uint8_t *bytes, uint64_t n)
{
    if (n > input->left)
        return -1;
    if (n && fread(bytes, 1, (size_t)n, input->file) != (size_t)n)
        return -1;
    input->left -= n;
    return 0;
}

// The bytes are unscrambled in place only after read_bytes has read all n of them; on failure the
// buffer is left as it was read.
static int read_scrambled(ScoreInput *input, uint8_t *bytes, uint64_t n)
{
    if (read_bytes(input, bytes, n) != 0)
        return -1;
    unscramble_buffer(bytes, (size_t)n);
    return 0;
}

// The bytes 05 00 00 00 give 5, and 00 01 00 00 give 256.
static uint32_t little_endian_32(const uint8_t *b)
{
    return (uint32_t)b[0] | (uint32_t)b[1] << 8 | (uint32_t)b[2] << 16 | (uint32_t)b[3] << 24;
}

// Leaves the string null and empty, so releasing it again frees only null.
static void release_string(ScoreString *text)
{
    free(text->bytes);
    text->bytes = NULL;
    text->length = 0;
}

static void release_entry(ScoreEntry *entry)
{
    release_string(&entry->title);
    release_string(&entry->riddle);
    release_string(&entry->name);
    release_string(&entry->answer);
}

// 0 when read, -1 when the file ends too early, lies or fails.
static int read_scrambled_string(ScoreInput *input, ScoreString *text)
{
    uint8_t size_bytes[4];
    if (read_scrambled(input, size_bytes, 4) != 0)
        return -1;
    uint32_t length = little_endian_32(size_bytes);
    // Checked before allocating: a lying length never reaches malloc.
    if (length > input->left)
        return -1;
    char *bytes = (char *)malloc((size_t)length + 1);
    if (!bytes)
        return -1;
    if (read_scrambled(input, (uint8_t *)bytes, length) != 0) {
        free(bytes);
        return -1;
    }
    // The zero after the text is the one ScoreString promises. Its byte was allocated as length +
    // 1 above.
    bytes[length] = 0;
    text->length = length;
    text->bytes = bytes;
    return 0;
}

static int read_score_entry(ScoreInput *input, ScoreEntry *entry)
{
    // Zeroed first, so that a failure partway lets release_entry free the strings already read and
    // only null for the rest.
    memset(entry, 0, sizeof *entry);
    if (read_scrambled_string(input, &entry->title) == 0 &&
        read_scrambled_string(input, &entry->riddle) == 0 &&
        read_scrambled_string(input, &entry->name) == 0 &&
        read_scrambled_string(input, &entry->answer) == 0 &&
        read_scrambled(input, entry->award_time, SCORE_TIME_SIZE) == 0)
        return 0;
    release_entry(entry);
    return -1;
}

// Room for one more entry; the capacity never exceeds what the rest of the
// file could still hold.
static int make_room(ScoreFile *score, uint64_t most_more)
{
    if (score->entry_count < score->entry_capacity)
        return 0;
    // The capacity doubles, starting at 4, but is capped at entry_count + most_more. For example,
    // capacity 4, count 4 and most_more 2 give 8, capped to 6. It fails when no growth is left or
    // the byte size would overflow size_t or uint32_t.
    uint64_t wanted = score->entry_capacity ? (uint64_t)score->entry_capacity * 2 : 4;
    if (wanted > score->entry_count + most_more)
        wanted = score->entry_count + most_more;
    if (wanted <= score->entry_count || wanted > SIZE_MAX / sizeof(ScoreEntry) || wanted > UINT32_MAX)
        return -1;
    ScoreEntry *grown = (ScoreEntry *)realloc(score->entries, (size_t)wanted * sizeof(ScoreEntry));
    if (!grown)
        return -1;
    score->entries = grown;
    score->entry_capacity = (uint32_t)wanted;
    return 0;
}

static int read_entries(ScoreInput *input, ScoreFile *score)
{
    for (;;) {
        uint8_t marker;
        if (input->left == 0)
            return SCORE_READ_OK; // no end marker: the list is complete
        if (read_scrambled(input, &marker, 1) != 0)
            return SCORE_READ_DAMAGED;
        if (marker == 0)
            return SCORE_READ_OK;
        // Any other marker value starts an entry.
        if (make_room(score, 1 + input->left / (smallest_entry_size - 1)) != 0)
            return SCORE_READ_DAMAGED;
        // The room asked above is at most 1 + left / 32 more entries. After its marker, an entry
        // needs at least 32 bytes, so with 100 bytes left, 1 + 100 / 32 = 4 slots at most.
        if (read_score_entry(input, &score->entries[score->entry_count]) != 0)
            return SCORE_READ_DAMAGED;
        score->entry_count++;
    }
}

// Bytes from the current position to the end of the file.
static int bytes_to_end(FILE *file, uint64_t *left)
{
    // Measured from the current position, since read_score_file reads from wherever the caller
    // left the file.
    long start = ftell(file);
    if (start < 0 || fseek(file, 0, SEEK_END) != 0)
        return -1;
    long end = ftell(file);
    // The position is restored before the result is used. end < start is refused rather than
    // letting it become a huge unsigned count.
    if (fseek(file, start, SEEK_SET) != 0 || end < start)
        return -1;
    *left = (uint64_t)(end - start);
    return 0;
}

int read_score_file(FILE *file, ScoreFile *score)
{
    ScoreInput input = {file, 0};
    if (bytes_to_end(file, &input.left) != 0)
        return SCORE_READ_DAMAGED;
    if (read_bytes(&input, (uint8_t *)score->magic, SCORE_MAGIC_SIZE) != 0 ||
        memcmp(score->magic, SCORE_MAGIC, SCORE_MAGIC_SIZE) != 0)
        return SCORE_READ_NOT_SCORE_FILE;
    // The magic before this point is plain. Every path after it reaches key_stream_release.
    if (!key_stream_set_fixed_key())
        return SCORE_READ_DAMAGED;
    int result = SCORE_READ_DAMAGED;
    uint8_t year[2];
    if (read_scrambled(&input, year, 2) == 0) {
        // The year is little-endian, so the bytes DC 07 give 2012.
        score->year = (uint16_t)(year[0] | year[1] << 8);
        // 2013 to 2019 is tested first, so those years report a later year, not a forged one.
        if (score->year >= 2013 && score->year <= 2019)
            result = SCORE_READ_LATER_YEAR;
        else if (score->year != SCORE_YEAR)
            result = SCORE_READ_FORGED_YEAR;
        else if (read_scrambled_string(&input, &score->nickname) == 0)
            result = read_entries(&input, score);
    }
    key_stream_release();
    return result;
}

// Scrambles through a small buffer, so that the record itself is untouched.
static int write_scrambled(FILE *file, const uint8_t *bytes, size_t n)
{
    // The caller's bytes are copied and scrambled here, 256 at a time, so the const record is
    // never changed.
    uint8_t chunk[256];
    while (n > 0) {
        size_t part = n < sizeof chunk ? n : sizeof chunk;
        memcpy(chunk, bytes, part);
        scramble_buffer(chunk, part);
        if (fwrite(chunk, 1, part, file) != part)
            return -1;
        bytes += part;
        n -= part;
    }
    return 0;
}

static int write_scrambled_string(FILE *file, const ScoreString *text)
{
    uint32_t n = text->length;
    // The length goes out little-endian: 5 becomes 05 00 00 00, the form read_scrambled_string
    // reads back.
    uint8_t size_bytes[4] = {(uint8_t)n, (uint8_t)(n >> 8), (uint8_t)(n >> 16), (uint8_t)(n >> 24)};
    if (write_scrambled(file, size_bytes, 4) != 0)
        return -1;
    return write_scrambled(file, (const uint8_t *)text->bytes, n);
}

static int write_score_entry(FILE *file, const ScoreEntry *entry)
{
    if (write_scrambled_string(file, &entry->title) != 0 ||
        write_scrambled_string(file, &entry->riddle) != 0 ||
        write_scrambled_string(file, &entry->name) != 0 ||
        write_scrambled_string(file, &entry->answer) != 0)
        return -1;
    return write_scrambled(file, entry->award_time, SCORE_TIME_SIZE);
}

static int write_records(FILE *file, const ScoreFile *score)
{
    // Every entry is written behind 1, though read_entries accepts any nonzero marker.
    static const uint8_t entry_marker = 1, end_marker = 0;
    uint8_t year[2] = {(uint8_t)score->year, (uint8_t)(score->year >> 8)};
    if (write_scrambled(file, year, 2) != 0 || write_scrambled_string(file, &score->nickname) != 0)
        return -1;
    for (uint32_t i = 0; i < score->entry_count; i++)
        if (write_scrambled(file, &entry_marker, 1) != 0 || write_score_entry(file, &score->entries[i]) != 0)
            return -1;
    // The end marker is always written, so a file written here ends its list with 0, not at the
    // end of the file.
    return write_scrambled(file, &end_marker, 1);
}

int write_score_file(FILE *file, const ScoreFile *score)
{
    // The magic is written plain, before the key stream is set, to match read_score_file.
    if (fwrite(score->magic, 1, SCORE_MAGIC_SIZE, file) != SCORE_MAGIC_SIZE)
        return -1;
    if (!key_stream_set_fixed_key())
        return -1;
    int result = write_records(file, score);
    key_stream_release();
    // The flush and ferror bring out buffered write errors that an earlier fwrite may not have
    // reported.
    if (result != 0 || fflush(file) != 0 || ferror(file))
        return -1;
    return 0;
}

static int copy_string(ScoreString *text, const char *source)
{
    size_t length = strlen(source);
    // The stored length has 32 bits, so a longer source cannot be recorded.
    if (length > UINT32_MAX)
        return -1;
    char *bytes = (char *)malloc(length + 1);
    if (!bytes)
        return -1;
    memcpy(bytes, source, length + 1);
    text->length = (uint32_t)length;
    text->bytes = bytes;
    return 0;
}

int start_score_file(ScoreFile *score, const char *nickname)
{
    // Zeroing first gives null entries with count and capacity 0, which release_score_file
    // handles.
    memset(score, 0, sizeof *score);
    memcpy(score->magic, SCORE_MAGIC, SCORE_MAGIC_SIZE);
    score->year = SCORE_YEAR;
    return copy_string(&score->nickname, nickname);
}

int append_score_entry(ScoreFile *score, const char *title, const char *riddle, const char *name,
                       const char *answer, const uint8_t award_time[SCORE_TIME_SIZE])
{
    // Because most_more is 1, the cap in make_room raises the capacity to exactly count + 1 when
    // the array is full: from 0 it gives 1, not 4.
    if (make_room(score, 1) != 0)
        return -1;
    ScoreEntry *entry = &score->entries[score->entry_count];
    // Zeroed so release_entry frees only the copies already made if a later copy fails.
    memset(entry, 0, sizeof *entry);
    if (copy_string(&entry->title, title) != 0 || copy_string(&entry->riddle, riddle) != 0 ||
        copy_string(&entry->name, name) != 0 || copy_string(&entry->answer, answer) != 0) {
        release_entry(entry);
        return -1;
    }
    memcpy(entry->award_time, award_time, SCORE_TIME_SIZE);
    // The count rises only once all four copies exist, so a failed append leaves the record as it
    // was.
    score->entry_count++;
    return 0;
}

void release_score_file(ScoreFile *score)
{
    // Only the first entry_count entries hold strings. Slots beyond the count hold none.
    for (uint32_t i = 0; i < score->entry_count; i++)
        release_entry(&score->entries[i]);
    free(score->entries);
    release_string(&score->nickname);
    // Back to an empty record, which can be started or read into again.
    memset(score, 0, sizeof *score);
}
