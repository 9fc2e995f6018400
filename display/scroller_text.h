// The scroller's fixed French text, Windows-1252 bytes.
#ifndef DENTOPLEX_SCROLLER_TEXT_H
#define DENTOPLEX_SCROLLER_TEXT_H

#include <cstdint>

// 405 characters and the terminating zero byte, which has a glyph (a blank)
// of its own at the end of the run.
enum { SCROLLER_TEXT_LENGTH = 405 };
extern const char scroller_text[SCROLLER_TEXT_LENGTH + 1];

#endif
