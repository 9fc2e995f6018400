// Reading the committed asset files and little-endian fields in tests.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// Reads the whole file in 64 KiB chunks; a file that can't be opened gives an empty vector, which
// the tests' size asserts then report.
inline Bytes read_bytes(const std::string &path)
{
    Bytes bytes;
    FILE *file = std::fopen(path.c_str(), "rb");
    if (!file)
        return bytes;
    uint8_t buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + got);
    std::fclose(file);
    return bytes;
}

inline Bytes read_resource(const std::string &name)
{
    return read_bytes(std::string(DENTOPLEX_ROOT) + "/resources/" + name);
}

// vector::at throws std::out_of_range past the end, so a short or corrupt file fails the test
// instead of reading stray memory.
inline uint32_t u16le(const Bytes &b, size_t at)
{
    return uint32_t(b.at(at) | b.at(at + 1) << 8);
}

inline uint32_t u32le(const Bytes &b, size_t at)
{
    return u16le(b, at) | u16le(b, at + 2) << 16;
}

// Big-endian, as PNG and MOD files store their fields.
inline uint32_t u16be(const Bytes &b, size_t at)
{
    return uint32_t(b.at(at) << 8 | b.at(at + 1));
}

inline uint32_t u32be(const Bytes &b, size_t at)
{
    return u16be(b, at) << 16 | u16be(b, at + 2);
}

inline std::string output_dir()
{
    return DENTOPLEX_ASSET_OUTPUT;
}
