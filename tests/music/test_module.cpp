/*
 * Builds small ProTracker "M.K." modules in memory for the music tests. empty_test_module lays out
 * patterns of 64 rows by 4 channels, played once in order, with speed and tempo set by effect F on
 * the very first row. put_note overwrites one cell, and module_bytes writes the result out as a
 * 1084-byte header, then every pattern's cells, then one looped square-wave sample for each
 * sounding instrument.
 */
#include "tests/music/test_module.h"

#include <cstring>

TestModule empty_test_module(int pattern_count, int speed, int tempo)
{
    TestModule module;
    module.patterns.assign(pattern_count, std::vector<std::vector<TestCell>>(64, std::vector<TestCell>(4)));
    for (int i = 0; i < pattern_count; i++)
        module.positions.push_back(i);
    // Channels 2 and 3 of the first row: tempo and speed (Fxx under 32 is a
    // speed, from 32 a tempo).
    module.patterns[0][0][2] = TestCell{0, 0, 0xF, tempo};
    // Both effects sit on row 0 of pattern 0, so they hold from the first row on; pattern_count
    // must therefore be at least 1.
    module.patterns[0][0][3] = TestCell{0, 0, 0xF, speed};
    return module;
}

void put_note(TestModule &module, int pattern, int row, int channel, const TestCell &cell)
{
    // at() throws std::out_of_range for a pattern, row or channel outside the module rather than
    // writing past it.
    module.patterns.at(pattern).at(row).at(channel) = cell;
}

static void put_be16(std::vector<uint8_t> &bytes, size_t at, int value)
{
    bytes[at] = (uint8_t)(value >> 8);
    bytes[at + 1] = (uint8_t)value;
}

std::vector<uint8_t> module_bytes(const TestModule &module)
{
    const int sample_words = 256;
    // The header is laid out as a 20-byte title, then 31 sample headers of 30 bytes (ending at
    // 950), then order count and restart, then 128 order bytes (ending at 1080), then the 4-byte
    // tag.
    std::vector<uint8_t> bytes(1084, 0);
    std::memcpy(&bytes[0], "test module", 11);
    for (int instrument : module.sounding) {
        // Instrument numbers run from 1 to 31; instrument 1's header starts at 20 and instrument
        // 4's at 110.
        size_t header = 20 + 30 * (instrument - 1);
        std::memcpy(&bytes[header], "sample", 6);
        // Lengths are in words: 256 words are the 512 bytes appended for each sounding sample at
        // the end.
        put_be16(bytes, header + 22, sample_words);
        bytes[header + 25] = 64;             // volume
        put_be16(bytes, header + 26, 0);     // loop start
        put_be16(bytes, header + 28, sample_words);  // loops over the whole sample
    }
    // Instruments left out of sounding still have a zero loop length and get 1 word.
    for (int i = 0; i < 31; i++) {
        size_t loop_length = 20 + 30 * i + 28;
        if (bytes[loop_length] == 0 && bytes[loop_length + 1] == 0)
            bytes[loop_length + 1] = 1;      // no loop: length 1 word
    }
    bytes[950] = (uint8_t)module.positions.size();
    bytes[951] = (uint8_t)module.restart;
    for (size_t i = 0; i < module.positions.size(); i++)
        bytes[952 + i] = (uint8_t)module.positions[i];
    std::memcpy(&bytes[1080], "M.K.", 4);
    for (const auto &pattern : module.patterns) {
        for (const auto &row : pattern) {
            for (const TestCell &cell : row) {
                // A cell takes 4 bytes. For example, instrument 1 with period 428 (0x1AC), effect
                // 0xF and param 6 gives 0x01, 0xAC, 0x1F, 0x06.
                bytes.push_back((uint8_t)((cell.instrument & 0xF0) | (cell.period >> 8 & 0x0F)));
                bytes.push_back((uint8_t)cell.period);
                bytes.push_back((uint8_t)((cell.instrument & 0x0F) << 4 | (cell.effect & 0x0F)));
                bytes.push_back((uint8_t)cell.param);
            }
        }
    }
    // Each sounding sample: a square wave, different per instrument.
    for (int instrument : module.sounding) {
        // The 512 bytes alternate between runs of 0x40 and 0xC0, each 4 × instrument long, so
        // instrument 2 has runs of 8 bytes. Samples are appended in the order sounding lists them.
        for (int i = 0; i < sample_words * 2; i++)
            bytes.push_back((uint8_t)((i / (4 * instrument)) % 2 ? 0x40 : 0xC0));
    }
    return bytes;
}
