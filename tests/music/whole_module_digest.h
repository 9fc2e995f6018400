// The program's module mixed whole (44100 Hz, from its first frame to its
// last) by the full libxmp, Debian's, before the program's libxmp was cut
// down to a core player: its frames, and the FNV-1a digest of its 16-bit
// samples, little-endian, left then right. Read by
// music_whole_module_test.cpp and page_player_whole_module.mjs.
#ifndef DENTOPLEX_TESTS_MUSIC_WHOLE_MODULE_DIGEST_H
#define DENTOPLEX_TESTS_MUSIC_WHOLE_MODULE_DIGEST_H

#include <cstdint>

const uint64_t whole_module_frames = 2709504;
const uint64_t whole_module_digest = 0x1084ad63db547397ull;

#endif
