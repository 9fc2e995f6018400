// The score file's key stream: one process-wide scrambling state.
#ifndef DENTOPLEX_KEY_STREAM_H
#define DENTOPLEX_KEY_STREAM_H

void key_stream_reset(void);

#endif
