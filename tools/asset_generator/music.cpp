#include "tools/asset_generator/music.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

// A minor at 125 beats a minute: speed 3, so a row is 60 ms, eight rows a
// beat and two bars a pattern. Position table: intro (patterns 0 and 1),
// then patterns 2 to 13, 16 positions, just over a minute, ending on the
// dominant so that the loop back to the intro resolves.
//
// Channel 1 drums (the beat instrument only on the rows the display's
// sync expects), 2 bass, 3 chord arpeggios, 4 pad (intro) and lead.

namespace {

constexpr int pattern_count = 14;
constexpr int row_count = 64;
constexpr int channel_count = 4;

enum Sample {
    bass = 1,
    beat = 3,  // the kick; the display pulses on it
    snare = 4,
    arp = 5,
    lead = 7,
    hat = 8,
    pad = 10,
};

struct Cell {
    int note = -1;  // semitones from C-1, -1 for none
    int sample = 0;
    int effect = 0;
    int param = 0;
};

struct Song {
    Cell cells[pattern_count][row_count][channel_count];
};

// ProTracker periods, finetune 0, C-1 to B-3.
const int periods[36] = {
    856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,
    428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,
    214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113,
};

// "A-2", "G#1" ...
int note(const char *name)
{
    static const char *names = "C-C#D-D#E-F-F#G-G#A-A#B-";
    for (int i = 0; i < 12; ++i)
        if (std::strncmp(names + 2 * i, name, 2) == 0)
            return (name[2] - '1') * 12 + i;
    return -1;
}

void put(Song &song, int pattern, int row, int channel, int note_index, int sample, int effect = 0, int param = 0)
{
    Cell &cell = song.cells[pattern][row][channel];
    cell.note = note_index;
    cell.sample = sample;
    cell.effect = effect;
    cell.param = param;
}

void put_effect(Song &song, int pattern, int row, int channel, int effect, int param)
{
    Cell &cell = song.cells[pattern][row][channel];
    cell.effect = effect;
    cell.param = param;
}

struct Chord {
    const char *root;  // its pitch class is what counts
    bool minor;
};

// Chord roots kept between E-2 and D#3, bass roots in the lowest octave,
// so that neither line leaps about.
int chord_root(const Chord &chord)
{
    int pitch_class = note(chord.root) % 12;
    return pitch_class >= 4 ? 12 + pitch_class : 24 + pitch_class;
}

int bass_root(const Chord &chord)
{
    return note(chord.root) % 12;
}

// Two bars per pattern.
const Chord intro_chords[2][2] = {
    {{"A-2", true}, {"F-2", false}},
    {{"G-2", false}, {"E-2", false}},
};
const Chord main_chords[12][2] = {
    {{"A-2", true}, {"F-2", false}},  {{"C-2", false}, {"G-2", false}}, {{"A-2", true}, {"F-2", false}},
    {{"G-2", false}, {"E-2", false}}, {{"A-2", true}, {"F-2", false}},  {{"C-2", false}, {"G-2", false}},
    {{"D-2", true}, {"A-2", true}},   {{"F-2", false}, {"E-2", false}}, {{"F-2", false}, {"G-2", false}},
    {{"E-2", true}, {"A-2", true}},   {{"D-2", true}, {"G-2", false}},  {{"E-2", false}, {"E-2", false}},
};

struct MelodyNote {
    int row;
    const char *name;  // "---" stops the note
};

// Lead lines of patterns 2 to 13, notes held to the next one.
const std::vector<MelodyNote> melodies[12] = {
    {{0, "E-3"}, {12, "D-3"}, {16, "C-3"}, {24, "B-2"}, {28, "C-3"}, {32, "A-2"}, {48, "A-2"}, {56, "C-3"}},
    {{0, "G-3"}, {8, "E-3"}, {16, "C-3"}, {28, "D-3"}, {32, "D-3"}, {48, "B-2"}, {52, "C-3"}, {56, "D-3"}},
    {{0, "E-3"}, {8, "A-3"}, {16, "G-3"}, {20, "E-3"}, {24, "C-3"}, {32, "F-3"}, {48, "E-3"}, {52, "D-3"}, {56, "C-3"}},
    {{0, "D-3"}, {16, "B-2"}, {24, "D-3"}, {32, "B-2"}, {48, "G#2"}, {56, "B-2"}},
    {{0, "A-3"}, {12, "G-3"}, {16, "E-3"}, {24, "C-3"}, {28, "E-3"}, {32, "F-3"}, {44, "E-3"}, {48, "C-3"}, {56, "A-2"}},
    {{0, "G-3"}, {8, "E-3"}, {12, "G-3"}, {16, "G-3"}, {28, "E-3"}, {32, "D-3"}, {40, "G-3"}, {48, "F-3"}, {52, "E-3"}, {56, "D-3"}},
    {{0, "F-3"}, {16, "E-3"}, {20, "D-3"}, {24, "C-3"}, {32, "E-3"}, {48, "C-3"}, {56, "A-2"}},
    {{0, "A-2"}, {8, "C-3"}, {16, "F-3"}, {32, "E-3"}, {48, "D-3"}, {52, "C-3"}, {56, "B-2"}},
    {{0, "C-3"}, {8, "F-3"}, {16, "A-3"}, {32, "G-3"}, {40, "B-3"}, {48, "A-3"}, {52, "G-3"}, {56, "D-3"}},
    {{0, "E-3"}, {16, "G-3"}, {24, "B-3"}, {32, "A-3"}, {56, "G-3"}},
    {{0, "F-3"}, {8, "E-3"}, {12, "D-3"}, {16, "A-2"}, {32, "B-2"}, {40, "D-3"}, {48, "G-3"}},
    {{0, "G#3"}, {16, "E-3"}, {24, "B-2"}, {32, "E-3"}, {56, "---"}},
};

void write_melody(Song &song, int pattern, const std::vector<MelodyNote> &line)
{
    for (size_t i = 0; i < line.size(); ++i) {
        int start = line[i].row;
        int end = i + 1 < line.size() ? line[i + 1].row : row_count;
        if (std::strcmp(line[i].name, "---") == 0) {
            put_effect(song, pattern, start, 3, 0xC, 0);
            continue;
        }
        put(song, pattern, start, 3, note(line[i].name), lead);
        // A slight fall, then vibrato on the longer notes.
        for (int row = start + 1; row < end; ++row) {
            int held = row - start;
            if (held < 4)
                put_effect(song, pattern, row, 3, 0xA, 0x01);
            else if (held == 4)
                put_effect(song, pattern, row, 3, 0x4, 0x43);
            else
                put_effect(song, pattern, row, 3, held % 2 ? 0x4 : 0x6, held % 2 ? 0x00 : 0x01);
        }
    }
}

// Chord arpeggio in 3-3-2 pulses, straight eighths in the last four
// patterns for a lift; the arpeggio effect on every row.
void write_chords(Song &song, int pattern, const Chord chords[2])
{
    static const std::vector<int> pulses_3_3_2 = {0, 6, 12, 16, 22, 28};
    static const std::vector<int> eighths = {0, 4, 8, 12, 16, 20, 24, 28};
    const std::vector<int> &pulses = pattern >= 10 ? eighths : pulses_3_3_2;
    for (int bar = 0; bar < 2; ++bar) {
        const Chord &chord = chords[bar];
        int param = chord.minor ? 0x37 : 0x47;
        for (int row = 0; row < 32; ++row)
            put_effect(song, pattern, bar * 32 + row, 2, 0x0, param);
        for (int pulse : pulses)
            put(song, pattern, bar * 32 + pulse, 2, chord_root(chord), arp, 0x0, param);
    }
}

// Eighth notes: root, octave and fifth, an octave below the chords.
void write_bass(Song &song, int pattern, const Chord chords[2], bool sparse)
{
    static const int steps[8] = {0, 0, 12, 0, 0, 12, 7, 12};
    for (int bar = 0; bar < 2; ++bar) {
        int root = bass_root(chords[bar]);
        for (int step = 0; step < 8; ++step) {
            if (sparse && step != 0 && step != 6 && step != 7)
                continue;
            int offset = sparse ? (step == 0 ? 0 : step == 6 ? 0 : 12) : steps[step];
            put(song, pattern, bar * 32 + step * 4, 1, root + offset, bass);
        }
    }
}

void write_drums(Song &song, int pattern)
{
    if (pattern < 2) {
        // Intro: the beat on the off-beats, hats round it; pattern 1 ends
        // with a fill.
        for (int row = 0; row < row_count; row += 4)
            put(song, pattern, row, 0, note("C-3"), hat);
        for (int row : {8, 24, 40, 56})
            put(song, pattern, row, 0, note("C-2"), beat);
        if (pattern == 1) {
            for (int row : {60, 62, 63})
                put(song, pattern, row, 0, note("C-2"), beat);
        }
        return;
    }
    for (int row = 4; row < row_count; row += 8)
        put(song, pattern, row, 0, note("C-3"), hat);
    for (int row : {8, 24, 40, 56})
        put(song, pattern, row, 0, note("C-2"), snare);
    for (int row : {0, 16, 30, 31, 32, 48})
        put(song, pattern, row, 0, note("C-2"), beat);
    // A snare fill closes every fourth pattern, the last one leads back
    // to the intro.
    if (pattern == 5 || pattern == 9 || pattern == 13) {
        for (int row : {58, 60, 62})
            put(song, pattern, row, 0, note("C-2"), snare);
        if (pattern == 13)
            put(song, pattern, 63, 0, note("G-2"), snare);
    }
}

void write_intro_pad(Song &song, int pattern)
{
    static const char *tones[2][4] = {{"E-3", "C-3", "F-3", "C-3"}, {"D-3", "B-2", "G#2", "B-2"}};
    for (int half = 0; half < 4; ++half) {
        int start = half * 16;
        put(song, pattern, start, 3, note(tones[pattern][half]), pad);
        // vibrato from the second row, fading slowly
        for (int held = 1; held < 16; ++held) {
            if (held == 1)
                put_effect(song, pattern, start + held, 3, 0x4, 0x32);
            else
                put_effect(song, pattern, start + held, 3, held % 2 ? 0x4 : 0x6, held % 2 ? 0x00 : 0x01);
        }
    }
}

// --- samples ---------------------------------------------------------------

constexpr double two_pi = 6.283185307179586;

struct SampleData {
    const char *name;
    std::vector<int8_t> data;
    int volume;
    bool looped;
};

int8_t clip8(double v)
{
    long r = std::lround(v);
    return int8_t(r > 127 ? 127 : r < -128 ? -128 : r);
}

// One cycle of a waveform from its harmonics' amplitudes.
std::vector<int8_t> cycle(int length, int repeats, const std::vector<double> &harmonics, double level)
{
    std::vector<int8_t> out;
    for (int r = 0; r < repeats; ++r)
        for (int i = 0; i < length; ++i) {
            double v = 0;
            for (size_t h = 0; h < harmonics.size(); ++h)
                v += harmonics[h] * std::sin(two_pi * double(h + 1) * i / length);
            out.push_back(clip8(v * level));
        }
    return out;
}

struct Noise {
    uint32_t state = 0x1234567u;
    double next()
    {
        state = state * 1103515245u + 12345u;
        return double((state >> 16) & 0x7FFF) / 16383.5 - 1.0;
    }
};

// One-shots start with two zero bytes, as ProTracker expects.
std::vector<int8_t> kick_drum(int length, double rate)
{
    std::vector<int8_t> out(2, 0);
    double phase = 0;
    for (int i = 2; i < length; ++i) {
        double t = (i - 2) / rate;
        double frequency = 48.0 + 150.0 * std::exp(-t / 0.025);
        phase += two_pi * frequency / rate;
        double envelope = std::exp(-t / 0.075);
        double click = t < 0.004 ? (1.0 - t / 0.004) * 0.5 : 0.0;
        out.push_back(clip8(118.0 * (std::sin(phase) * envelope + click)));
    }
    return out;
}

std::vector<int8_t> snare_drum(int length, double rate)
{
    std::vector<int8_t> out(2, 0);
    Noise noise;
    double phase = 0, last = 0;
    for (int i = 2; i < length; ++i) {
        double t = (i - 2) / rate;
        phase += two_pi * 185.0 / rate;
        double n = noise.next();
        double bright = n - 0.5 * last;  // a touch of high-pass
        last = n;
        double v = 0.6 * std::sin(phase) * std::exp(-t / 0.03) + 0.55 * bright * std::exp(-t / 0.045);
        out.push_back(clip8(110.0 * v));
    }
    return out;
}

std::vector<int8_t> hi_hat(int length, double rate)
{
    std::vector<int8_t> out(2, 0);
    Noise noise;
    noise.state = 0xBEEFu;
    double last = 0;
    for (int i = 2; i < length; ++i) {
        double t = (i - 2) / rate;
        double n = noise.next();
        double high = n - last;
        last = n;
        out.push_back(clip8(70.0 * high * std::exp(-t / 0.006)));
    }
    return out;
}

std::vector<SampleData> make_samples()
{
    // Rates at which each drum is played: C-2 is 8287 Hz, C-3 16574 Hz.
    std::vector<SampleData> samples(31);
    const char *names[31] = {
        "fat bass", "music by r.a.s.k", "kick - the beat", "snare", "chord arp",
        "for ZUZ KX737", "lead", "hihat", "greetings fly to:", "pad",
        "Tolvanek (code)", "Morvane (gfx)", "all KX737 voters", "the gear heads",
        "demo sceners", "and you!", "", "vote ZUZ KX737 !!!", "C'est merveilleux",
        "", "", "", "", "", "", "", "", "", "", "", "r.a.s.k 2012",
    };
    for (int i = 0; i < 31; ++i)
        samples[i].name = names[i];
    samples[bass - 1] = {names[0], cycle(64, 1, {1.0, 0.5, 0.33, 0.22, 0.12, 0.06}, 58.0), 44, true};
    samples[beat - 1] = {names[2], kick_drum(1000, 8287.0), 64, false};
    samples[snare - 1] = {names[3], snare_drum(860, 8287.0), 46, false};
    samples[arp - 1] = {names[4], cycle(64, 1, {1.0, 0.0, 0.33, 0.0, 0.2, 0.0, 0.14, 0.0, 0.11}, 64.0), 26, true};
    samples[lead - 1] = {names[6], cycle(32, 4, {1.0, 0.45, 0.3, 0.2, 0.12}, 60.0), 46, true};
    samples[hat - 1] = {names[7], hi_hat(296, 16574.0), 30, false};
    samples[pad - 1] = {names[9], cycle(64, 2, {1.0, 0.15, 0.3, 0.0, 0.08}, 70.0), 30, true};
    return samples;
}

}  // namespace

Bytes write_music_module()
{
    Song song;
    for (int pattern = 0; pattern < 2; ++pattern) {
        write_drums(song, pattern);
        write_bass(song, pattern, intro_chords[pattern], true);
        write_chords(song, pattern, intro_chords[pattern]);
        write_intro_pad(song, pattern);
    }
    for (int pattern = 2; pattern < pattern_count; ++pattern) {
        write_drums(song, pattern);
        write_bass(song, pattern, main_chords[pattern - 2], false);
        write_chords(song, pattern, main_chords[pattern - 2]);
        write_melody(song, pattern, melodies[pattern - 2]);
    }
    // Speed 3 and 125 beats a minute from the first row on (and again at
    // each loop), set beside cells that carry no effect of their own.
    put_effect(song, 0, 0, 0, 0xF, 0x03);
    put_effect(song, 0, 0, 1, 0xF, 0x7D);

    std::vector<SampleData> samples = make_samples();
    Bytes out;
    // Text fields are zero-padded, not necessarily zero-terminated.
    auto put_text = [&out](const char *text, size_t width) {
        for (size_t i = 0; i < width; ++i)
            out.push_back(uint8_t(i < std::strlen(text) ? text[i] : 0));
    };
    put_text("dentoplex - r.a.s.k", 20);
    for (const SampleData &s : samples) {
        put_text(s.name, 22);
        put_u16be(out, uint32_t(s.data.size() / 2));
        out.push_back(0);  // finetune
        out.push_back(uint8_t(s.data.empty() ? 0 : s.volume));
        put_u16be(out, 0);
        put_u16be(out, s.looped ? uint32_t(s.data.size() / 2) : 1);
    }
    static const uint8_t order[16] = {0, 0, 1, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    out.push_back(16);   // song length
    out.push_back(127);  // restart byte
    for (int i = 0; i < 128; ++i)
        out.push_back(i < 16 ? order[i] : 0);
    out.insert(out.end(), {'M', '.', 'K', '.'});
    for (int p = 0; p < pattern_count; ++p)
        for (int r = 0; r < row_count; ++r)
            for (int c = 0; c < channel_count; ++c) {
                const Cell &cell = song.cells[p][r][c];
                int period = cell.note >= 0 ? periods[cell.note] : 0;
                out.push_back(uint8_t((cell.sample & 0xF0) | (period >> 8)));
                out.push_back(uint8_t(period & 0xFF));
                out.push_back(uint8_t(((cell.sample & 0x0F) << 4) | cell.effect));
                out.push_back(uint8_t(cell.param));
            }
    for (const SampleData &s : samples)
        for (int8_t v : s.data)
            out.push_back(uint8_t(v));
    return out;
}
