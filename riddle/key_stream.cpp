// The score file's key stream.
#include "riddle/key_stream.h"

#include <stdlib.h>
#include <string.h>

#ifndef DENTOPLEX_SCORE_KEY
#error "DENTOPLEX_SCORE_KEY (the score file's key) must be defined by the build"
#endif

const char score_file_key[] = DENTOPLEX_SCORE_KEY;

struct KeyStream {
    char *key;       // heap copy with its terminating zero, or none
    uint32_t length; // L, the terminator not counted
    uint32_t position; // 0 <= p <= L
};

static KeyStream stream;

void key_stream_reset(void)
{
    stream.key = NULL;
    stream.length = 0;
    stream.position = 0;
}

void key_stream_release(void)
{
    free(stream.key);
    key_stream_reset();
}

int key_stream_set_key(const char *text)
{
    key_stream_release();
    size_t length = strlen(text);
    char *copy = (char *)malloc(length + 1);
    if (!copy)
        return 0;
    memcpy(copy, text, length + 1);
    stream.key = copy;
    stream.length = (uint32_t)length;
    return 1;
}

int key_stream_set_fixed_key(void)
{
    return key_stream_set_key(score_file_key);
}

// An unkeyed stream behaves as the empty key rather than reading through
// a null pointer.
uint8_t key_stream_current(void)
{
    return stream.key ? (uint8_t)stream.key[stream.position] : 0;
}

uint8_t key_stream_advance(void)
{
    stream.position++;
    if (stream.position > stream.length)
        stream.position = 0;
    return key_stream_current();
}

uint8_t unscramble_byte(uint8_t b)
{
    uint8_t r = (uint8_t)(b + key_stream_current());
    key_stream_advance();
    return r;
}

uint8_t scramble_byte(uint8_t b)
{
    uint8_t k = key_stream_current();
    key_stream_advance();
    return (uint8_t)(b - k);
}

void scramble_buffer(uint8_t *bytes, size_t n)
{
    for (size_t i = 0; i < n; i++)
        bytes[i] = scramble_byte(bytes[i]);
}

void unscramble_buffer(uint8_t *bytes, size_t n)
{
    for (size_t i = 0; i < n; i++)
        bytes[i] = unscramble_byte(bytes[i]);
}
