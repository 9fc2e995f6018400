// The committed asset files, field by field, and what their pixels show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

#include <stb_image.h>

#include "tests/assets/asset_bytes.h"

namespace {

// --- the logo --------------------------------------------------------------

struct Texels {
    // RGBA bytes in row-major order; at() points to a texel's four bytes without a bounds check.
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    const uint8_t *at(int x, int y) const { return &rgba[(size_t(y) * width + x) * 4]; }
};

// A plain DXT1 decoder: colour0 > colour1 selects four colours, otherwise
// three and transparent black.
Texels decode_dxt1(const Bytes &blocks, int width, int height)
{
    // Consumes one 8-byte block per 4×4 tile, with tiles in row order; width and height must be
    // multiples of 4. For 128×128 that is 32×32 tiles × 8 = 8192 bytes, the file's 8320 minus its
    // 128 bytes of magic and header.
    Texels out;
    out.width = width;
    out.height = height;
    out.rgba.assign(size_t(width) * height * 4, 0);
    size_t at = 0;
    for (int by = 0; by < height; by += 4)
        for (int bx = 0; bx < width; bx += 4, at += 8) {
            // Two RGB565 endpoints come first, then sixteen 2-bit indices with texel 0 in the
            // lowest bits.
            uint32_t c0 = u16le(blocks, at), c1 = u16le(blocks, at + 2), bits = u32le(blocks, at + 4);
            int colour[4][4];
            for (int k = 0; k < 2; ++k) {
                uint32_t c = k ? c1 : c0;
                // Scales each field to 0..255: a red field of 31 gives 255, and 16 gives 16*255/31
                // = 131.
                colour[k][0] = int((c >> 11) & 31) * 255 / 31;
                colour[k][1] = int((c >> 5) & 63) * 255 / 63;
                colour[k][2] = int(c & 31) * 255 / 31;
                colour[k][3] = 255;
            }
            for (int ch = 0; ch < 3; ++ch) {
                // The raw 16-bit values, not the expanded colours, pick the mode; equal endpoints
                // fall to the three-colour case.
                if (c0 > c1) {
                    colour[2][ch] = (2 * colour[0][ch] + colour[1][ch]) / 3;
                    colour[3][ch] = (colour[0][ch] + 2 * colour[1][ch]) / 3;
                } else {
                    colour[2][ch] = (colour[0][ch] + colour[1][ch]) / 2;
                    colour[3][ch] = 0;
                }
            }
            colour[2][3] = 255;
            colour[3][3] = c0 > c1 ? 255 : 0;
            for (int i = 0; i < 16; ++i) {
                int index = (bits >> (2 * i)) & 3;
                // Index i runs across the tile: row i/4, column i%4.
                uint8_t *p = &out.rgba[(size_t(by + i / 4) * width + bx + i % 4) * 4];
                for (int ch = 0; ch < 4; ++ch)
                    p[ch] = uint8_t(colour[index][ch]);
            }
        }
    return out;
}

TEST(Logo, HeaderIsTheOneTheLoaderExpects)
{
    Bytes dds = read_resource("logo.dds");
    // 4 magic bytes + a 124-byte header + 8192 bytes of blocks.
    ASSERT_EQ(dds.size(), 8320u);
    EXPECT_EQ(std::string(dds.begin(), dds.begin() + 4), "DDS ");
    struct Field {
        size_t offset;
        uint32_t value;
        const char *name;
    };
    // Offsets count from the file start, so each is the header offset plus 4 for the magic.
    const Field fields[] = {
        {4, 124, "header size"},     {8, 0x00081007, "flags"},   {12, 128, "height"},
        {16, 128, "width"},          {20, 8192, "linear size"},  {24, 0, "depth"},
        {28, 1, "mipmap count"},     {76, 32, "format size"},    {80, 4, "format flags"},
        {88, 0, "RGB bit count"},    {92, 0, "red mask"},        {96, 0, "green mask"},
        {100, 0, "blue mask"},       {104, 0, "alpha mask"},     {108, 0x1000, "caps"},
        {112, 0, "caps 2"},          {116, 0, "caps 3"},         {120, 0, "caps 4"},
        {124, 0, "reserved 2"},
    };
    for (const Field &f : fields)
        EXPECT_EQ(u32le(dds, f.offset), f.value) << f.name;
    // The eleven reserved words between the mipmap count and the pixel format.
    for (size_t offset = 32; offset < 76; offset += 4)
        EXPECT_EQ(u32le(dds, offset), 0u) << "reserved at " << offset;
    EXPECT_EQ(std::string(dds.begin() + 84, dds.begin() + 88), "DXT1");
}

TEST(Logo, BackgroundIsTransparentAndTheChipOpaqueInOnePiece)
{
    Bytes dds = read_resource("logo.dds");
    ASSERT_EQ(dds.size(), 8320u);
    // Skips the 128 bytes of magic and header.
    Texels logo = decode_dxt1(Bytes(dds.begin() + 128, dds.end()), 128, 128);

    // Counts fully transparent texels; with 16384 in all, the bounds below work out to 4915 and
    // 11468 after integer division.
    int transparent = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            transparent += logo.at(x, y)[3] == 0;
    // Roughly half and half: a chip that fills the square at an angle.
    EXPECT_GT(transparent, 16384 * 3 / 10);
    EXPECT_LT(transparent, 16384 * 7 / 10);
    for (int corner = 0; corner < 4; ++corner) {
        // Bit 0 picks the right edge and bit 1 the bottom, so corners 0..3 cover all four.
        int x = corner & 1 ? 127 : 0, y = corner & 2 ? 127 : 0;
        EXPECT_EQ(logo.at(x, y)[3], 0) << "corner " << x << "," << y;
    }
    // The flood fill below starts here, so the centre must be opaque.
    EXPECT_EQ(logo.at(64, 64)[3], 255);

    // Every opaque texel belongs to the chip: one 8-connected piece.
    std::vector<int> seen(128 * 128, 0);
    // Depth-first fill from the centre over 8 neighbours; a texel is marked seen when pushed, so
    // each is counted once. Decoded alpha is only 0 or 255, so equality with the count of all
    // non-transparent texels means no opaque texel lies apart from the chip.
    std::vector<std::pair<int, int>> stack = {{64, 64}};
    int reached = 0;
    seen[64 * 128 + 64] = 1;
    while (!stack.empty()) {
        auto [x, y] = stack.back();
        stack.pop_back();
        ++reached;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= 128 || ny >= 128 || seen[ny * 128 + nx] || logo.at(nx, ny)[3] == 0)
                    continue;
                seen[ny * 128 + nx] = 1;
                stack.push_back({nx, ny});
            }
    }
    EXPECT_EQ(reached, 16384 - transparent);
}

// --- the font strip ----------------------------------------------------------

uint32_t crc32_of(const uint8_t *data, size_t size)
{
    // Bitwise CRC-32 with the reflected polynomial 0xEDB88320, an all-ones start and a final
    // inversion: the checksum PNG stores after each chunk.
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

TEST(FontStrip, ChunksAndHeader)
{
    Bytes png = read_resource("font_strip.png");
    ASSERT_GT(png.size(), 8u);
    const uint8_t signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    ASSERT_EQ(std::memcmp(png.data(), signature, 8), 0);
    std::vector<std::string> chunks;
    size_t at = 8;
    // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC, so 12 + length bytes;
    // the loop stops once fewer than 12 bytes remain.
    while (at + 12 <= png.size()) {
        uint32_t length = u32be(png, at);
        // A length reaching past the file ends the test here.
        ASSERT_LE(at + 12 + length, png.size());
        std::string type(png.begin() + at + 4, png.begin() + at + 8);
        chunks.push_back(type);
        // The CRC covers type and data, length + 4 bytes, but not the length field.
        EXPECT_EQ(crc32_of(&png[at + 4], length + 4), u32be(png, at + 8 + length)) << type;
        if (type == "IHDR") {
            EXPECT_EQ(length, 13u);
            // IHDR data starts at at + 8: width, height, then the bit depth, colour type,
            // compression, filter and interlace bytes.
            EXPECT_EQ(u32be(png, at + 8), 1024u);
            EXPECT_EQ(u32be(png, at + 12), 32u);
            EXPECT_EQ(png[at + 16], 8) << "bit depth";
            EXPECT_EQ(png[at + 17], 6) << "colour type RGBA";
            EXPECT_EQ(png[at + 18], 0);
            EXPECT_EQ(png[at + 19], 0);
            EXPECT_EQ(png[at + 20], 0) << "interlace";
        }
        if (type == "pHYs") {
            EXPECT_EQ(length, 9u);
        }
        at += 12 + length;
    }
    // Leftover bytes too few for a chunk would leave at short of the end.
    EXPECT_EQ(at, png.size()) << "bytes after IEND";
    // Exactly these four chunks, in this order, with a single IDAT.
    EXPECT_EQ(chunks, (std::vector<std::string>{"IHDR", "pHYs", "IDAT", "IEND"}));
}

struct Strip {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    // Only alpha decides ink; colour is checked separately.
    bool ink(int x, int y) const { return rgba[(size_t(y) * width + x) * 4 + 3] != 0; }
    bool column_has_ink(int x) const
    {
        for (int y = 0; y < height; ++y)
            if (ink(x, y))
                return true;
        return false;
    }
};

Strip load_strip()
{
    Bytes png = read_resource("font_strip.png");
    Strip strip;
    int channels = 0;
    // Asking for 4 channels yields RGBA whatever the file stores; on failure rgba stays empty.
    uint8_t *pixels = stbi_load_from_memory(png.data(), int(png.size()), &strip.width, &strip.height, &channels, 4);
    if (pixels) {
        strip.rgba.assign(pixels, pixels + size_t(strip.width) * strip.height * 4);
        stbi_image_free(pixels);
    }
    return strip;
}

TEST(FontStrip, WhiteOpaqueGlyphsOnNothing)
{
    Strip strip = load_strip();
    ASSERT_EQ(strip.width, 1024);
    ASSERT_EQ(strip.height, 32);
    for (size_t i = 0; i < strip.rgba.size(); i += 4) {
        uint8_t alpha = strip.rgba[i + 3];
        // ASSERT stops at the first bad pixel rather than reporting thousands.
        ASSERT_TRUE(alpha == 0 || alpha == 255) << "pixel " << i / 4;
        if (alpha == 255) {
            ASSERT_TRUE(strip.rgba[i] == 255 && strip.rgba[i + 1] == 255 && strip.rgba[i + 2] == 255) << "pixel " << i / 4;
        }
    }
    // Cells are 9 columns wide: 101 cells fill columns 0..908, the trade mark adds 909, and
    // nothing lies to the right.
    for (int x = 910; x < 1024; ++x)
        EXPECT_FALSE(strip.column_has_ink(x)) << "column " << x;
    // Cells 0 to 100 inclusive, 101 in all, each with some ink.
    for (int cell = 0; cell <= 100; ++cell) {
        bool inked = false;
        for (int x = cell * 9; x < cell * 9 + 9; ++x)
            inked = inked || strip.column_has_ink(x);
        EXPECT_TRUE(inked) << "cell " << cell << " is empty";
    }
}

// Where the scroller takes each character, and the cell that holds it.
struct Reach {
    // what labels failures; column is the left edge of the 9-column window the scroller shows;
    // cell is the glyph's index, covering columns cell*9 to cell*9+8.
    std::string what;
    int column;
    int cell;
};

std::vector<Reach> scroller_reaches()
{
    std::vector<Reach> reaches;
    // Letters and digits sit exactly on their cells: 234 + 9k = 9(26 + k) and 810 + 9k = 9(90 +
    // k).
    for (int k = 0; k < 26; ++k) {
        reaches.push_back({std::string(1, char('a' + k)), 9 * k, k});
        reaches.push_back({std::string(1, char('A' + k)), 234 + 9 * k, 26 + k});
    }
    for (int k = 0; k < 10; ++k)
        reaches.push_back({std::string(1, char('0' + k)), 810 + 9 * k, 90 + k});
    // Some windows are one column off their cell: "(" is cell 52, columns 468..476, but its window
    // is 469..477; "." is cell 73 at 657, but its window starts at 656.
    const Reach singles[] = {
        {"(", 469, 52},  {")", 478, 53},  {"/", 557, 62},  {"'", 602, 67},  {":", 612, 68},
        {",", 630, 70},  {"?", 639, 71},  {"!", 648, 72},  {".", 656, 73},  {"e acute", 666, 74},
        {"a grave", 675, 75}, {"e grave", 684, 76}, {"u grave", 693, 77}, {"e circumflex", 701, 78},
        {"%", 738, 82},  {"&", 764, 85},  {"trade mark", 901, 100},
    };
    reaches.insert(reaches.end(), std::begin(singles), std::end(singles));
    return reaches;
}

TEST(FontStrip, EveryReachedGlyphLiesWholeInItsNineColumns)
{
    Strip strip = load_strip();
    ASSERT_EQ(strip.width, 1024);
    for (const Reach &reach : scroller_reaches()) {
        // the cell's ink; the trade mark runs one column past its cell
        int first = reach.cell * 9, last = reach.cell == 100 ? 909 : reach.cell * 9 + 8;
        int ink_first = -1, ink_last = -1;
        for (int x = first; x <= last; ++x)
            if (strip.column_has_ink(x)) {
                if (ink_first < 0)
                    ink_first = x;
                ink_last = x;
            }
        ASSERT_GE(ink_first, 0) << reach.what;
        // The ink must fit the window even when the window is shifted. Example "(": its ink may
        // not start at 468, and window column 477, which belongs to cell 53, must be blank.
        EXPECT_GE(ink_first, reach.column) << reach.what;
        EXPECT_LE(ink_last, reach.column + 8) << reach.what;
        // and nothing of a neighbour shows in the window
        for (int x = reach.column; x <= reach.column + 8; ++x)
            if (x < first || x > last) {
                EXPECT_FALSE(strip.column_has_ink(x)) << reach.what << " window column " << x;
            }
    }
    // Steps by 8, so only columns 901 and 909, the two ends of the trade mark's window, are
    // tested.
    for (int x = 901; x <= 909; x += 8)
        EXPECT_TRUE(strip.column_has_ink(x)) << "trade mark ink at column " << x;
    // A nine-column window starting at 942 shows no ink.
    for (int x = 942; x <= 950; ++x)
        EXPECT_FALSE(strip.column_has_ink(x)) << "the blank";
}

TEST(FontStrip, GlyphsAreTallAndNarrow)
{
    Strip strip = load_strip();
    ASSERT_EQ(strip.width, 1024);
    auto rows_of = [&](int cell) {
        // top starts below every row and bottom above, so a cell without ink gives -1 - 32 + 1 =
        // -32 and fails every check.
        int top = 32, bottom = -1;
        for (int y = 0; y < 32; ++y)
            for (int x = cell * 9; x < cell * 9 + 9; ++x)
                if (strip.ink(x, y)) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        return bottom - top + 1;
    };
    for (int cell = 26; cell < 52; ++cell)
        EXPECT_GE(rows_of(cell), 18) << "capital " << char('A' + cell - 26);
    for (int cell = 90; cell < 100; ++cell)
        EXPECT_GE(rows_of(cell), 18) << "digit " << cell - 90;
    // c - 'a' is the small letter's cell; these letters have no ascender or descender.
    for (char c : std::string("acemnorsuvwxz"))
        EXPECT_GE(rows_of(c - 'a'), 12) << "small " << c;
}

// --- the icons -----------------------------------------------------------------

struct IconCase {
    const char *file;
    // Width and height of each directory entry, in order.
    std::vector<std::pair<int, int>> sizes;
    // Whether every image in the file is stored as PNG rather than as a bitmap.
    bool png;
};

const IconCase icon_cases[] = {
    {"icons/gears.ico", {{16, 16}, {32, 32}, {48, 48}, {64, 64}}, false},
    {"icons/chip.ico", {{64, 64}}, true},
    {"icons/smile.ico", {{15, 15}}, true},
    {"icons/cool.ico", {{15, 15}}, true},
    {"icons/question.ico", {{15, 15}}, true},
    {"icons/hero.ico", {{16, 29}}, true},
    {"icons/no_entry.ico", {{15, 15}}, true},
};

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    const uint8_t *at(int x, int y) const { return &rgba[(size_t(y) * width + x) * 4]; }
};

// The images of an ICO file, decoded (PNG through stb_image, bitmaps here).
std::vector<Image> icon_images(const Bytes &ico)
{
    // Walks the directory: the image count is at offset 4, then come 16-byte entries from offset
    // 6, with size at +8 and data offset at +12. Data starting with 0x89, the first PNG signature
    // byte, goes to stb_image; anything else is read as a 32-bit BITMAPINFOHEADER image. A failed
    // PNG decode leaves rgba empty, which the tests catch.
    std::vector<Image> images;
    for (uint32_t i = 0; i < u16le(ico, 4); ++i) {
        size_t entry = 6 + 16 * i;
        uint32_t size = u32le(ico, entry + 8), offset = u32le(ico, entry + 12);
        Image image;
        if (ico.at(offset) == 0x89) {
            int channels;
            uint8_t *pixels = stbi_load_from_memory(&ico[offset], int(size), &image.width, &image.height, &channels, 4);
            if (pixels) {
                image.rgba.assign(pixels, pixels + size_t(image.width) * image.height * 4);
                stbi_image_free(pixels);
            }
        } else {
            image.width = int(u32le(ico, offset + 4));
            // The stored height covers the colour rows plus the AND mask, so a 32×32 image says
            // 64.
            image.height = int(u32le(ico, offset + 8)) / 2;
            image.rgba.resize(size_t(image.width) * image.height * 4);
            for (int y = 0; y < image.height; ++y)
                for (int x = 0; x < image.width; ++x) {
                    // Rows are stored bottom-up after the 40-byte header, so row y comes from
                    // stored row height-1-y; the AND mask is not read, and alpha comes from the
                    // colour data.
                    size_t from = offset + 40 + (size_t(image.height - 1 - y) * image.width + x) * 4;
                    uint8_t *p = &image.rgba[(size_t(y) * image.width + x) * 4];
                    // Stored as blue, green, red, alpha; swapped here to RGBA.
                    p[0] = ico.at(from + 2);
                    p[1] = ico.at(from + 1);
                    p[2] = ico.at(from);
                    p[3] = ico.at(from + 3);
                }
        }
        images.push_back(image);
    }
    return images;
}

TEST(Icons, DirectoriesAndImageFormats)
{
    for (const IconCase &c : icon_cases) {
        SCOPED_TRACE(c.file);
        Bytes ico = read_resource(c.file);
        // A six-byte header plus one 16-byte entry.
        ASSERT_GE(ico.size(), 22u);
        EXPECT_EQ(u16le(ico, 0), 0u);
        EXPECT_EQ(u16le(ico, 2), 1u) << "type icon";
        ASSERT_EQ(u16le(ico, 4), c.sizes.size());
        // end tracks where the next image must begin, starting directly after the directory.
        size_t end = 6 + 16 * c.sizes.size();
        for (size_t i = 0; i < c.sizes.size(); ++i) {
            size_t entry = 6 + 16 * i;
            EXPECT_EQ(ico[entry], c.sizes[i].first);
            EXPECT_EQ(ico[entry + 1], c.sizes[i].second);
            EXPECT_EQ(u16le(ico, entry + 4), 1u) << "planes";
            EXPECT_EQ(u16le(ico, entry + 6), 32u) << "bits per pixel";
            uint32_t size = u32le(ico, entry + 8), offset = u32le(ico, entry + 12);
            // Images lie back to back in directory order, with no gaps.
            EXPECT_EQ(offset, end) << "images follow each other";
            ASSERT_LE(size_t(offset) + size, ico.size());
            end = offset + size;
            if (c.png) {
                // After the 0x89, bytes 1..3 read PNG; the IHDR width and height sit at 16 and 20
                // (8 signature + 4 length + 4 type), and the colour type at 25.
                EXPECT_EQ(std::string(ico.begin() + offset + 1, ico.begin() + offset + 4), "PNG");
                EXPECT_EQ(u32be(ico, offset + 16), uint32_t(c.sizes[i].first));
                EXPECT_EQ(u32be(ico, offset + 20), uint32_t(c.sizes[i].second));
                EXPECT_EQ(ico[offset + 25], 6) << "RGBA";
            } else {
                int w = c.sizes[i].first, h = c.sizes[i].second;
                // Mask rows are padded to 32 bits: 16 px gives 4 bytes, and 48 or 64 give 8.
                uint32_t mask_stride = uint32_t((w + 31) / 32 * 4);
                EXPECT_EQ(u32le(ico, offset), 40u) << "plain BITMAPINFOHEADER";
                EXPECT_EQ(u32le(ico, offset + 4), uint32_t(w));
                EXPECT_EQ(u32le(ico, offset + 8), uint32_t(2 * h)) << "colour plus mask";
                EXPECT_EQ(u16le(ico, offset + 14), 32u);
                EXPECT_EQ(u32le(ico, offset + 16), 0u) << "BI_RGB";
                // Example 16×16: 40 + 1024 + 4·16 = 1128 bytes.
                EXPECT_EQ(size, 40u + uint32_t(w * h * 4) + mask_stride * uint32_t(h));
                // the AND mask marks exactly the fully transparent pixels
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) {
                        uint8_t alpha = ico[offset + 40 + (size_t(h - 1 - y) * w + x) * 4 + 3];
                        // Mask rows are bottom-up like the colour rows, and pixel x is bit 7 - x%8
                        // of byte x/8, most significant first.
                        uint8_t mask = ico[offset + 40 + size_t(w) * h * 4 + (h - 1 - y) * mask_stride + x / 8];
                        ASSERT_EQ((mask >> (7 - x % 8)) & 1, alpha == 0 ? 1 : 0) << x << "," << y;
                    }
            }
        }
        // The last image ends the file.
        EXPECT_EQ(end, ico.size());
        for (const Image &image : icon_images(ico))
            EXPECT_FALSE(image.rgba.empty()) << "undecodable image";
    }
}

// The order matters: it indexes counts and matches the labels printed in EachShowsItsColours.
enum Hue { yellow, red, blue, white, grey, dark, other };

// The first matching test wins, so white is taken before yellow. Examples: (255,220,40) fails
// white on blue and is yellow, since 40 < 255 - 90; (120,128,110) is not dark, as 128 ≥ 90, but
// its spread of 18 < 24 makes it grey.
Hue hue_of(const uint8_t *p)
{
    int r = p[0], g = p[1], b = p[2];
    if (r > 215 && g > 215 && b > 215)
        return white;
    if (r > 170 && g > 130 && b < r - 90)
        return yellow;
    if (r > 150 && g < 100 && b < 100)
        return red;
    if (b > 140 && r < 130 && b > g)
        return blue;
    if (std::max({r, g, b}) < 90)
        return dark;
    if (std::max({r, g, b}) - std::min({r, g, b}) < 24)
        return grey;
    return other;
}

struct Look {
    const char *file;
    Hue main_hue;                // most of the opaque pixels (other: no one hue)
    std::vector<Hue> also;       // each present somewhere
    // Only the top-left and bottom-right corners are checked.
    bool round;                  // transparent corners
};

TEST(Icons, EachShowsItsColours)
{
    const Look looks[] = {
        {"icons/gears.ico", grey, {dark}, true},
        {"icons/chip.ico", other, {dark, grey, white}, true},
        {"icons/smile.ico", yellow, {dark}, true},
        {"icons/cool.ico", other, {yellow, red, white, dark}, true},
        {"icons/question.ico", blue, {white}, true},
        {"icons/hero.ico", other, {red, blue, dark}, false},
        {"icons/no_entry.ico", red, {white}, true},
    };
    for (const Look &look : looks) {
        SCOPED_TRACE(look.file);
        for (const Image &image : icon_images(read_resource(look.file))) {
            ASSERT_FALSE(image.rgba.empty());
            int counts[7] = {};
            int opaque = 0;
            for (int y = 0; y < image.height; ++y)
                for (int x = 0; x < image.width; ++x)
                    if (image.at(x, y)[3] >= 128) {
                        ++opaque;
                        ++counts[hue_of(image.at(x, y))];
                    }
            // More than a third must be opaque; for a 15×15 icon that means over 75 pixels.
            EXPECT_GT(opaque, image.width * image.height / 3) << image.width;
            if (look.main_hue != other) {
                // max_element returns the first largest count, so a tie goes to the earlier hue in
                // enum order.
                EXPECT_EQ(std::max_element(counts, counts + 7) - counts, look.main_hue)
                    << image.width << " px; yellow, red, blue, white, grey, dark, other: " << counts[0] << ", "
                    << counts[1] << ", " << counts[2] << ", " << counts[3] << ", " << counts[4] << ", " << counts[5]
                    << ", " << counts[6];
            }
            for (Hue h : look.also)
                EXPECT_GT(counts[h], 0) << "hue " << h << " missing at " << image.width;
            if (look.round) {
                EXPECT_EQ(image.at(0, 0)[3], 0);
                EXPECT_EQ(image.at(image.width - 1, image.height - 1)[3], 0);
            }
        }
    }
}

TEST(Icons, PartsStandWhereTheyBelong)
{
    // The no-entry bar runs across the middle row; the question mark's
    // stem and dot stand on the middle column; the cap sits on the face.
    Image no_entry = icon_images(read_resource("icons/no_entry.ico")).at(0);
    ASSERT_EQ(no_entry.width, 15);
    for (int x = 4; x <= 10; ++x)
        EXPECT_EQ(hue_of(no_entry.at(x, 7)), white) << x;
    // Rows 2 and 12 on the middle column lie above and below the bar, inside the red.
    for (int y : {2, 12})
        EXPECT_EQ(hue_of(no_entry.at(7, y)), red) << y;
    Image question = icon_images(read_resource("icons/question.ico")).at(0);
    ASSERT_EQ(question.width, 15);
    int white_in_middle = 0;
    for (int y = 0; y < 15; ++y)
        white_in_middle += hue_of(question.at(7, y)) == white;
    // At least 5 of the 15 middle-column pixels are white; the left edge at row 7 is blue.
    EXPECT_GE(white_in_middle, 5);
    EXPECT_EQ(hue_of(question.at(1, 7)), blue);

    Image cool = icon_images(read_resource("icons/cool.ico")).at(0);
    ASSERT_EQ(cool.width, 15);
    // Compares the mean row of red pixels with that of yellow ones; rows grow downward, so the
    // cap's mean must be more than 3 rows smaller.
    double red_rows = 0, yellow_rows = 0;
    int reds = 0, yellows = 0;
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 15; ++x) {
            Hue h = hue_of(cool.at(x, y));
            if (h == red) {
                red_rows += y;
                ++reds;
            } else if (h == yellow) {
                yellow_rows += y;
                ++yellows;
            }
        }
    // Both counts must be non-zero, so neither mean divides by zero.
    ASSERT_GT(reds * yellows, 0);
    EXPECT_LT(red_rows / reds + 3, yellow_rows / yellows) << "the cap is not above the face";
}

// --- the music's layout -----------------------------------------------------------

TEST(Music, ProTrackerLayout)
{
    Bytes mod = read_resource("music.mod");
    // 17960 = a 1084-byte header + 14 patterns × 1024 + 2540 sample bytes, checked field by field
    // below.
    ASSERT_EQ(mod.size(), 17960u);
    EXPECT_EQ(std::string(mod.begin() + 1080, mod.begin() + 1084), "M.K.");
    EXPECT_EQ(mod[950], 16) << "song length";
    EXPECT_EQ(mod[951], 127) << "restart byte";
    // The first 16 positions play patterns 0..13, some repeated; the highest, 13, means 14
    // patterns are stored. Unused positions must be 0.
    const uint8_t order[16] = {0, 0, 1, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    for (int i = 0; i < 128; ++i)
        EXPECT_EQ(mod[952 + i], i < 16 ? order[i] : 0) << "position " << i;

    std::string names;
    uint32_t sample_bytes = 0;
    std::vector<int> with_data;
    for (int s = 1; s <= 31; ++s) {
        // 31 headers of 30 bytes follow the 20-byte title: a 22-byte name, the length in words,
        // finetune, volume, then loop start and loop length in words.
        size_t header = 20 + 30 * (s - 1);
        // c_str() cuts the name at its first zero byte, so padding never enters names.
        names += std::string(mod.begin() + header, mod.begin() + header + 22).c_str();
        names += '\n';
        // Stored in 16-bit words, so doubled to bytes.
        uint32_t length = 2 * u16be(mod, header + 22);
        uint32_t loop_start = 2 * u16be(mod, header + 26), loop_length = 2 * u16be(mod, header + 28);
        EXPECT_LE(mod[header + 24], 15) << "finetune of sample " << s;
        EXPECT_LE(mod[header + 25], 64) << "volume of sample " << s;
        // Even an empty sample keeps a loop length of at least one word.
        EXPECT_GE(loop_length, 2u) << "sample " << s;
        if (length > 0) {
            with_data.push_back(s);
            EXPECT_LE(loop_start + loop_length, length) << "sample " << s;
        }
        sample_bytes += length;
    }
    EXPECT_EQ(with_data, (std::vector<int>{1, 3, 4, 5, 7, 8, 10}));
    EXPECT_EQ(sample_bytes, 2540u);
    // 14 × 1024 because each pattern is 64 rows × 4 channels × 4 bytes; 1084 + 14336 + 2540 =
    // 17960.
    EXPECT_EQ(1084u + 14u * 1024u + sample_bytes, mod.size());
    // Searched in the newline-joined names, so a text split across two samples won't match.
    EXPECT_NE(names.find("r.a.s.k"), std::string::npos) << names;
    EXPECT_NE(names.find("ZUZ KX737"), std::string::npos) << names;
    EXPECT_NE(names.find("greetings"), std::string::npos) << names;
}

}  // namespace
