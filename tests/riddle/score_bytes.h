// The tests' own view of the score file: fixtures built byte by byte from
// the layout (magic, year, nickname, marked entries, end marker), the
// scrambling done here by index (byte i after the magic takes key byte
// i mod 8, the eighth being the key's zero), and a strict reader to check
// every file the program wrote. Nothing here goes through the program's code.
#pragma once

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace score_bytes {

using Bytes = std::vector<uint8_t>;

inline const std::string key = DENTOPLEX_SCORE_KEY;

using Time = std::array<uint16_t, 8>; // SYSTEMTIME: year, month, weekday, day, h, min, s, ms

struct Entry {
    std::string title, riddle, name, answer;
    Time time{};
};

// Plain (unscrambled) bytes of a file, in file order.
struct Plain {
    Bytes bytes;
    Plain &raw(const std::string &s) { bytes.insert(bytes.end(), s.begin(), s.end()); return *this; }
    Plain &u8(uint8_t v) { bytes.push_back(v); return *this; }
    Plain &u16(uint16_t v) { return u8(uint8_t(v)).u8(uint8_t(v >> 8)); }
    Plain &u32(uint32_t v) { return u16(uint16_t(v)).u16(uint16_t(v >> 16)); }
    Plain &text(const std::string &s) { return u32(uint32_t(s.size())).raw(s); }
    Plain &entry(const Entry &e, uint8_t marker = 1)
    {
        u8(marker).text(e.title).text(e.riddle).text(e.name).text(e.answer);
        for (uint16_t part : e.time)
            u16(part);
        return *this;
    }
    // Magic, year and nickname: the head of every file.
    static Plain head(const std::string &nickname, uint16_t year = 2012, const std::string &magic = "KX737")
    {
        Plain p;
        p.raw(magic).u16(year).text(nickname);
        return p;
    }
};

inline uint8_t key_byte(size_t stream_index)
{
    size_t i = stream_index % (key.size() + 1);
    return i < key.size() ? uint8_t(key[i]) : 0;
}

// The first five bytes stay plain; the rest are scrambled (minus the key).
inline Bytes scramble(const Bytes &plain)
{
    Bytes out = plain;
    for (size_t i = 5; i < out.size(); i++)
        out[i] = uint8_t(out[i] - key_byte(i - 5));
    return out;
}

inline Bytes unscramble(const Bytes &file)
{
    Bytes out = file;
    for (size_t i = 5; i < out.size(); i++)
        out[i] = uint8_t(out[i] + key_byte(i - 5));
    return out;
}

// What a file holds, read strictly: every length must fit, an end marker
// must close the list and nothing may follow it.
struct Parsed {
    bool ok = false;
    std::string error;
    std::string magic;
    uint16_t year = 0;
    std::string nickname;
    std::vector<Entry> entries;
    size_t end_marker_offset = 0;
};

inline Parsed parse(const Bytes &file)
{
    Parsed result;
    Bytes p = unscramble(file);
    size_t at = 0;
    auto need = [&](size_t n) { return at + n <= p.size(); };
    auto u16 = [&] { uint16_t v = uint16_t(p[at] | p[at + 1] << 8); at += 2; return v; };
    auto text = [&](std::string &out) {
        if (!need(4))
            return false;
        uint32_t n = uint32_t(p[at]) | uint32_t(p[at + 1]) << 8 | uint32_t(p[at + 2]) << 16 | uint32_t(p[at + 3]) << 24;
        at += 4;
        if (!need(n))
            return false;
        out.assign(p.begin() + long(at), p.begin() + long(at + n));
        at += n;
        return true;
    };
    if (!need(7)) {
        result.error = "too short for magic and year";
        return result;
    }
    result.magic.assign(p.begin(), p.begin() + 5);
    at = 5;
    result.year = u16();
    if (!text(result.nickname)) {
        result.error = "nickname";
        return result;
    }
    for (;;) {
        if (!need(1)) {
            result.error = "no end marker";
            return result;
        }
        uint8_t marker = p[at++];
        if (marker == 0)
            break;
        if (marker != 1) {
            result.error = "marker " + std::to_string(marker);
            return result;
        }
        Entry e;
        if (!text(e.title) || !text(e.riddle) || !text(e.name) || !text(e.answer) || !need(16)) {
            result.error = "entry " + std::to_string(result.entries.size());
            return result;
        }
        for (uint16_t &part : e.time)
            part = u16();
        result.entries.push_back(e);
    }
    result.end_marker_offset = at - 1;
    if (at != p.size()) {
        result.error = "bytes after the end marker";
        return result;
    }
    result.ok = true;
    return result;
}

inline Bytes read_file(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void write_file(const std::string &path, const Bytes &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
}

} // namespace score_bytes
