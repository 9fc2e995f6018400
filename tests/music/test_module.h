// Small ProTracker modules ("M.K.", four channels, 31 samples) written by
// the tests themselves, note by note.
#pragma once

#include <cstdint>
#include <vector>

struct TestCell {
    int instrument = 0;  // from 1; 0 for none
    int period = 0;      // Amiga period; 0 for no note
    int effect = 0;
    int param = 0;
};

// Periods of a few ProTracker notes.
enum { PERIOD_C2 = 428, PERIOD_D2 = 381, PERIOD_C3 = 214 };

struct TestModule {
    // patterns[p][row][channel]
    std::vector<std::vector<std::vector<TestCell>>> patterns;
    std::vector<int> positions;
    int restart = 127;
    // Instruments (from 1) that get sample data; the others stay empty.
    std::vector<int> sounding = {1, 2, 3, 4};
};

// A module of `pattern_count` empty patterns played in order once, whose
// first row sets this speed (ticks a row) and tempo (BPM).
TestModule empty_test_module(int pattern_count, int speed, int tempo);
void put_note(TestModule &module, int pattern, int row, int channel, const TestCell &cell);
std::vector<uint8_t> module_bytes(const TestModule &module);

// Frames of one tick at 44100 Hz: ProTracker's tick lasts 2.5 s / tempo.
inline uint32_t tick_frames(int tempo) { return 44100u * 5u / (2u * (uint32_t)tempo); }
