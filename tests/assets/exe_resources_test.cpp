// The built program carries the ten resources of this folder: icon groups
// 1 to 7 and their ten images, and the three data files under the type
// name "RC_DATA", all in language 1033, read from the PE's resource tree.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/assets/asset_bytes.h"

namespace {

// Reads the built program's bytes, finds its resource tree through the PE32 headers and flattens
// it into a table keyed by type and then id, and checks the data files and icon groups found
// there. SetUp must call parse_pe before read_resources, because read_resources needs the section
// list and resource address that parse_pe fills in. Numbered types are keyed "#n" and named types
// by their name. Only the last language seen under an id is kept. A missing build skips the tests
// instead of failing them.
struct Resource {
    Bytes data;
    uint32_t language = 0;
};

// Type key: "#n" for numbered types, the name otherwise.
using ResourceTable = std::map<std::string, std::map<uint32_t, Resource>>;

struct PeImage {
    Bytes file;
    struct Section {
        uint32_t virtual_address, virtual_size, raw_offset, raw_size;
    };
    std::vector<Section> sections;
    uint32_t resource_rva = 0;

    // Finds the section whose span holds the address and adds the distance into that section to
    // its file offset. For example, address 0x1010 in a section at 0x1000 stored from file offset
    // 0x400 gives 0x410. The span uses the larger of the virtual and raw sizes, and an address in
    // no section throws std::out_of_range.
    size_t offset_of(uint32_t rva) const
    {
        for (const Section &s : sections)
            if (rva >= s.virtual_address && rva < s.virtual_address + std::max(s.virtual_size, s.raw_size))
                return s.raw_offset + (rva - s.virtual_address);
        throw std::out_of_range("address outside every section");
    }
};

// The header offset sits at 0x3C. The file header holds the section count at +6 and the optional
// header size at +20, and the optional header begins 24 bytes after the signature. Only PE32
// (magic 0x10B) is accepted, and a zero resource address also gives false.
bool parse_pe(PeImage &pe)
{
    const Bytes &f = pe.file;
    if (f.size() < 0x40 || f[0] != 'M' || f[1] != 'Z')
        return false;
    size_t nt = u32le(f, 0x3C);
    if (u32le(f, nt) != 0x00004550)  // "PE\0\0"
        return false;
    uint32_t section_count = u16le(f, nt + 6), optional_size = u16le(f, nt + 20);
    size_t optional = nt + 24;
    if (u16le(f, optional) != 0x10B)  // PE32
        return false;
    // PE32 data directories start 96 bytes into the optional header, 8 bytes per entry; entry 2 is
    // the resource table.
    pe.resource_rva = u32le(f, optional + 96 + 2 * 8);  // data directory 2
    size_t table = optional + optional_size;
    for (uint32_t i = 0; i < section_count; ++i) {
        // Section headers follow the optional header at 40 bytes each; the braces list the fields
        // in the struct's own order.
        size_t s = table + 40 * i;
        pe.sections.push_back({u32le(f, s + 12), u32le(f, s + 8), u32le(f, s + 20), u32le(f, s + 16)});
    }
    return pe.resource_rva != 0;
}

// With the high bit clear the entry is a number, so 14 becomes "#14". With it set, the low bits
// give the offset from the root of a length-prefixed UTF-16 name, and each unit is cut to one
// char.
std::string entry_name(const PeImage &pe, size_t root, uint32_t id_or_name)
{
    if (!(id_or_name & 0x80000000u))
        return "#" + std::to_string(id_or_name);
    size_t at = root + (id_or_name & 0x7FFFFFFFu);
    std::string name;
    for (uint32_t i = 0; i < u16le(pe.file, at); ++i)
        name += char(u16le(pe.file, at + 2 + 2 * i));
    return name;
}

ResourceTable read_resources(const PeImage &pe)
{
    ResourceTable table;
    size_t root = pe.offset_of(pe.resource_rva);
    // A directory holds its named and numbered entry counts at +12 and +14, followed from +16 by
    // 8-byte pairs of name and target.
    auto entries = [&](size_t dir, auto &&each) {
        uint32_t count = u16le(pe.file, dir + 12) + u16le(pe.file, dir + 14);
        for (uint32_t i = 0; i < count; ++i)
            each(u32le(pe.file, dir + 16 + 8 * i), u32le(pe.file, dir + 20 + 8 * i));
    };
    entries(root, [&](uint32_t type, uint32_t type_target) {
        std::string type_key = entry_name(pe, root, type);
        // Subdirectory targets carry the high bit, which is masked off. A third-level target is a
        // data entry whose first word is an address (hence offset_of) and whose second word is the
        // size.
        entries(root + (type_target & 0x7FFFFFFFu), [&](uint32_t id, uint32_t id_target) {
            entries(root + (id_target & 0x7FFFFFFFu), [&](uint32_t language, uint32_t data_entry) {
                size_t entry = root + data_entry;
                size_t data = pe.offset_of(u32le(pe.file, entry));
                uint32_t size = u32le(pe.file, entry + 4);
                Resource &r = table[type_key][id];
                r.language = language;
                r.data.assign(pe.file.begin() + data, pe.file.begin() + data + size);
            });
        });
    });
    return table;
}

class ExeResources : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string exe = std::string(DENTOPLEX_TARGET_BINARY_DIR) + "/app/dentoplex.exe";
        pe.file = read_bytes(exe);
        if (pe.file.empty())
            GTEST_SKIP() << "no target build at " << exe;
        ASSERT_TRUE(parse_pe(pe)) << exe << " is no PE32 with resources";
        table = read_resources(pe);
    }
    PeImage pe;
    ResourceTable table;
};

TEST_F(ExeResources, DataFilesUnderTheTypeName)
{
    const std::pair<uint32_t, const char *> data[] = {{1001, "logo.dds"}, {1002, "font_strip.png"}, {14567, "music.mod"}};
    ASSERT_EQ(table.count("RC_DATA"), 1u);
    EXPECT_EQ(table["RC_DATA"].size(), 3u);
    for (const auto &[number, file] : data) {
        SCOPED_TRACE(file);
        ASSERT_EQ(table["RC_DATA"].count(number), 1u);
        const Resource &r = table["RC_DATA"][number];
        EXPECT_EQ(r.language, 1033u);
        EXPECT_TRUE(r.data == read_resource(file));
        // Using operator[] inserts an empty "#10" map when that type is absent, so the count is
        // then simply 0.
        EXPECT_EQ(table["#10"].count(number), 0u) << "also under the numeric data type";
    }
}

// A group's data is a 6-byte header with the image count at +4, followed by 14-byte entries: width
// and height bytes, the image's size at +8 and its image id at +12. Group 1's second entry
// therefore starts at 6 + 14 = 20.
TEST_F(ExeResources, IconGroupsAndTheirImages)
{
    // group number, images (width, height)
    const std::vector<std::pair<uint32_t, std::vector<std::pair<int, int>>>> groups = {
        {1, {{16, 16}, {32, 32}, {48, 48}, {64, 64}}},
        {2, {{64, 64}}}, {3, {{15, 15}}}, {4, {{15, 15}}}, {5, {{15, 15}}}, {6, {{16, 29}}}, {7, {{15, 15}}},
    };
    auto &group_table = table["#14"];
    auto &image_table = table["#3"];
    EXPECT_EQ(group_table.size(), 7u);
    EXPECT_EQ(image_table.size(), 10u);
    // Image ids are expected to run 1 to 10 with no gaps.
    for (uint32_t id = 1; id <= 10; ++id) {
        ASSERT_EQ(image_table.count(id), 1u) << "icon image " << id;
        EXPECT_EQ(image_table[id].language, 1033u);
    }
    for (const auto &[number, images] : groups) {
        SCOPED_TRACE("icon group " + std::to_string(number));
        ASSERT_EQ(group_table.count(number), 1u);
        const Resource &g = group_table[number];
        EXPECT_EQ(g.language, 1033u);
        ASSERT_EQ(u16le(g.data, 4), images.size());
        for (size_t i = 0; i < images.size(); ++i) {
            size_t entry = 6 + 14 * i;
            EXPECT_EQ(g.data.at(entry), images[i].first);
            EXPECT_EQ(g.data.at(entry + 1), images[i].second);
            uint32_t image_id = u16le(g.data, entry + 12);
            ASSERT_EQ(image_table.count(image_id), 1u);
            EXPECT_EQ(image_table[image_id].data.size(), u32le(g.data, entry + 8));
        }
    }
}

}  // namespace
