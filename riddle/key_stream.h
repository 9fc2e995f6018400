// The score file's key stream: one process-wide scrambling state.
// Byte i after the last keying is combined with key byte i mod (L + 1); the
// key's terminating zero takes part, so every (L + 1)-th byte passes as is.
#ifndef DENTOPLEX_KEY_STREAM_H
#define DENTOPLEX_KEY_STREAM_H

#include <stddef.h>
#include <stdint.h>

// Unkeyed, releasing nothing; start-up calls it once.
void key_stream_reset(void);
// Keys the stream with a copy of text (releasing the previous copy), p = 0.
// Returns 0 when the copy cannot be made: the stream is then unkeyed.
int key_stream_set_key(const char *text);
// Keys the stream with the program's built-in score-file key.
int key_stream_set_fixed_key(void);
// Releases the key copy; the stream is unkeyed again.
void key_stream_release(void);

uint8_t key_stream_current(void);
uint8_t key_stream_advance(void);

uint8_t scramble_byte(uint8_t b);
uint8_t unscramble_byte(uint8_t b);
void scramble_buffer(uint8_t *bytes, size_t n);
void unscramble_buffer(uint8_t *bytes, size_t n);

// The built-in key (a build setting, seven ASCII letters).
extern const char score_file_key[];

#endif
