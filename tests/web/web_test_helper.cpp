// The browser tests' native side: what the Windows edition and its tests
// say, for the page's tests to compare with.
//   examples                      the worked examples of "Générer !", as JSON
//   music MODULE FRAMES OUT       the native mixer's first FRAMES stereo
//                                 frames of MODULE at 44100 Hz (16-bit raw)
//   score-dump FILE               a score file as the program's reader and
//                                 the Windows tests' strict reader see it, JSON
//   score-fixture NICKNAME OUT    a score file of 2012 with one entry of
//                                 another program, built byte by byte
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "music/music_mixer.h"
#include "riddle/key_stream.h"
#include "riddle/score_file.h"
#include "tests/calc/design_examples.h"
#include "tests/riddle/score_bytes.h"

namespace {

// Windows-1252 bytes as a JSON string.
std::string json(const char *text)
{
    // A null pointer becomes the JSON literal null, not an empty string, so the page's tests can
    // tell a missing message or status from an empty one.
    if (!text)
        return "null";
    static const char16_t high[32] = {0x20ac, 0x81, 0x201a, 0x192, 0x201e, 0x2026, 0x2020, 0x2021,
                                      0x2c6, 0x2030, 0x160, 0x2039, 0x152, 0x8d, 0x17d, 0x8f,
                                      0x90, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022, 0x2013, 0x2014,
                                      0x2dc, 0x2122, 0x161, 0x203a, 0x153, 0x9d, 0x17e, 0x178};
    std::string out = "\"";
    for (const unsigned char *c = (const unsigned char *)text; *c; c++) {
        unsigned code = *c >= 0x80 && *c < 0xa0 ? high[*c - 0x80] : *c;
        // Only the quote and the backslash need a backslash before them. Other printable ASCII is
        // copied as it is.
        if (code == '"' || code == '\\') {
            out += '\\';
            out += (char)code;
        } else if (code >= 0x20 && code < 0x80) {
            out += (char)code;
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", code);
            out += escape;
        }
    }
    return out + "\"";
}

std::string json(const std::string &text) { return json(text.c_str()); }

int examples()
{
    // Indexed by the case's outcome value, so this order has to follow the values of the outcome
    // enum.
    static const char *const outcomes[] = {"field_empty", "found", "too_few_teeth", "exhausted"};
    std::printf("[\n");
    size_t count = sizeof run_cases / sizeof run_cases[0];
    for (size_t i = 0; i < count; i++) {
        const RunCase &c = run_cases[i];
        std::printf(" {\"name\": %s, \"outcome\": \"%s\", \"message\": %s, \"status\": %s, \"gears\": %s,\n  \"text\": [",
                    json(c.name).c_str(), outcomes[c.outcome], json(c.message).c_str(), json(c.status).c_str(),
                    json(c.gears).c_str());
        for (int k = 0; k < design_input_count; k++)
            std::printf("%s%s", k ? ", " : "", json(c.text[k]).c_str());
        std::printf("],\n  \"result\": [");
        for (int k = 0; k < design_result_count; k++)
            std::printf("%s%s", k ? ", " : "", json(c.result[k]).c_str());
        // A comma follows every object but the last, which keeps the array valid JSON.
        std::printf("]}%s\n", i + 1 < count ? "," : "");
    }
    std::printf("]\n");
    return 0;
}

int music(const char *module_path, long frames, const char *out_path)
{
    score_bytes::Bytes song = score_bytes::read_file(module_path);
    MusicMixer mixer;
    if (song.empty() || !music_mixer_load(&mixer, song.data(), (uint32_t)song.size(), 44100, true)) {
        std::fprintf(stderr, "cannot load %s\n", module_path);
        return 1;
    }
    static MusicSyncSchedule hits;
    // The samples are interleaved stereo, two 16-bit values per frame. They are written out in the
    // host's byte order.
    std::vector<int16_t> samples((size_t)frames * 2);
    // In the worklet's steps of 128 frames, though the mixer does not care.
    for (long at = 0; at < frames; at += 128) {
        // The sync hits are cleared before each step and never read. Only the samples are
        // compared.
        sync_schedule_clear(&hits);
        long n = frames - at < 128 ? frames - at : 128;
        music_mixer_render(&mixer, samples.data() + at * 2, (uint32_t)n, &hits);
    }
    // The mixer is freed before the file is opened, so a write failure leaks nothing.
    music_mixer_free(&mixer);
    std::FILE *out = std::fopen(out_path, "wb");
    if (!out || std::fwrite(samples.data(), 2, samples.size(), out) != samples.size()) {
        std::fprintf(stderr, "cannot write %s\n", out_path);
        return 1;
    }
    std::fclose(out);
    return 0;
}

// The stored length bounds the text, not a terminator, so zero bytes inside a field are kept.
std::string score_string(const ScoreString &s) { return std::string(s.bytes ? s.bytes : "", s.length); }

std::string time_json(const uint16_t *parts)
{
    std::string out = "[";
    for (int i = 0; i < 8; i++)
        out += (i ? ", " : "") + std::to_string(parts[i]);
    return out + "]";
}

int score_dump(const char *path)
{
    // Resets the key stream before the reader runs, so each dump starts from the same state.
    key_stream_reset();
    std::FILE *file = std::fopen(path, "rb");
    if (!file) {
        std::fprintf(stderr, "cannot open %s\n", path);
        return 1;
    }
    ScoreFile score = {};
    int result = read_score_file(file, &score);
    std::fclose(file);
    // The reader's result is printed whatever it is. The entries that follow are the ones it
    // filled in, up to entry_count.
    std::printf("{\"read\": %d, \"year\": %u, \"nickname\": %s, \"entries\": [", result, score.year,
                json(score_string(score.nickname)).c_str());
    for (uint32_t i = 0; i < score.entry_count; i++) {
        const ScoreEntry &e = score.entries[i];
        uint16_t parts[8];
        std::memcpy(parts, e.award_time, sizeof parts);
        std::printf("%s{\"title\": %s, \"riddle\": %s, \"name\": %s, \"answer\": %s, \"time\": %s}", i ? ", " : "",
                    json(score_string(e.title)).c_str(), json(score_string(e.riddle)).c_str(),
                    json(score_string(e.name)).c_str(), json(score_string(e.answer)).c_str(),
                    time_json(parts).c_str());
    }
    release_score_file(&score);
    // The same file is read a second time, as raw bytes, by the tests' strict parser. Its verdict
    // lets the page compare both readers against one file.
    score_bytes::Parsed strict = score_bytes::parse(score_bytes::read_file(path));
    std::printf("],\n \"strict\": {\"ok\": %s, \"error\": %s, \"nickname\": %s, \"entries\": %zu}}\n",
                strict.ok ? "true" : "false", json(strict.error).c_str(), json(strict.nickname).c_str(),
                strict.entries.size());
    return 0;
}

int score_fixture(const char *nickname, const char *out_path)
{
    // The award time is given as eight 16-bit parts, the same shape that time_json prints.
    score_bytes::Entry other{"Autre programme", "2 + 2 = ?", "Quelqu'un", "4", {2012, 5, 3, 9, 14, 30, 0, 0}};
    score_bytes::Plain plain = score_bytes::Plain::head(nickname);
    plain.entry(other).u8(0);
    // The bytes are built in plain form, then scrambled as a whole before writing.
    score_bytes::write_file(out_path, score_bytes::scramble(plain.bytes));
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    // Each command needs its exact argument count. Anything else prints the usage and returns 2.
    std::string command = argc > 1 ? argv[1] : "";
    if (command == "examples" && argc == 2)
        return examples();
    if (command == "music" && argc == 5)
        return music(argv[2], std::atol(argv[3]), argv[4]);
    if (command == "score-dump" && argc == 3)
        return score_dump(argv[2]);
    if (command == "score-fixture" && argc == 4)
        return score_fixture(argv[2], argv[3]);
    std::fprintf(stderr, "usage: %s examples | music MODULE FRAMES OUT | score-dump FILE | score-fixture NICKNAME OUT\n",
                 argv[0]);
    return 2;
}
