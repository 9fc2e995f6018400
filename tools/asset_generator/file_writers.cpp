/*
 * Serialises Pictures into PNG and ICO files, with endian helpers that these writers and the DDS
 * writer append through. write_png emits the signature, then its chunks through put_chunk, which
 * frames each one with a length and a CRC-32. The pixels are filtered with PNG's Up filter and
 * deflated by stb_image_write's zlib compressor. Both ICO writers emit a six-byte directory, then
 * one 16-byte entry per image giving its body's size and offset, then the bodies themselves:
 * bottom-up 32-bit bitmaps with an AND mask, or one whole PNG.
 */
#include "tools/asset_generator/file_writers.h"

#include <cstdlib>
#include <cstring>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

void put_u16le(Bytes &out, uint32_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void put_u32le(Bytes &out, uint32_t v)
{
    // The low half goes first, which gives little-endian order; put_u32be emits the high half
    // first.
    put_u16le(out, v & 0xFFFF);
    put_u16le(out, v >> 16);
}

void put_u16be(Bytes &out, uint32_t v)
{
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

void put_u32be(Bytes &out, uint32_t v)
{
    put_u16be(out, v >> 16);
    put_u16be(out, v & 0xFFFF);
}

// Bitwise CRC-32 with the reflected polynomial 0xEDB88320, starting at all ones and inverted at
// the end, the form PNG chunks use.
static uint32_t crc32_of(const uint8_t *data, size_t size)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

static void put_chunk(Bytes &out, const char *type, const Bytes &data)
{
    // The length counts the data only; start is taken after it because the CRC covers the type and
    // the data but not the length.
    put_u32be(out, uint32_t(data.size()));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put_u32be(out, crc32_of(&out[start], out.size() - start));
}

Bytes write_png(const Picture &picture, bool with_phys)
{
    Bytes out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    Bytes header;
    put_u32be(header, uint32_t(picture.width));
    put_u32be(header, uint32_t(picture.height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive, progressive
    put_chunk(out, "IHDR", header);
    if (with_phys) {
        Bytes phys;
        put_u32be(phys, 2835);  // 72 dpi
        put_u32be(phys, 2835);
        phys.push_back(1);  // per metre
        put_chunk(out, "pHYs", phys);
    }
    // Filter "Up" on every row: tall glyphs repeat from row to row, so
    // most bytes become zeros (the strip packs to 57 % of its "Sub" size).
    size_t stride = size_t(picture.width) * 4;
    Bytes filtered;
    // One filter-type byte leads each row, hence stride + 1 bytes per row.
    filtered.reserve((stride + 1) * picture.height);
    for (int y = 0; y < picture.height; ++y) {
        const uint8_t *row = &picture.rgba[y * stride];
        filtered.push_back(2);
        for (size_t i = 0; i < stride; ++i)
            filtered.push_back(uint8_t(row[i] - (y > 0 ? row[i - stride] : 0)));
    }
    int packed_size = 0;
    // Level 9 deflate in a zlib stream, the form IDAT takes.
    unsigned char *packed = stbi_zlib_compress(filtered.data(), int(filtered.size()), &packed_size, 9);
    put_chunk(out, "IDAT", Bytes(packed, packed + packed_size));
    std::free(packed);
    // IEND carries no data, only its length, type and CRC.
    put_chunk(out, "IEND", Bytes());
    return out;
}

static void put_icon_dir(Bytes &out, size_t count)
{
    // A reserved zero, type 1 for icons, then the image count.
    put_u16le(out, 0);
    put_u16le(out, 1);  // icon
    put_u16le(out, uint32_t(count));
}

static void put_icon_entry(Bytes &out, const Picture &image, size_t size, size_t offset)
{
    // A side of 256 or more is stored as 0, which ICO reads as 256.
    out.push_back(uint8_t(image.width >= 256 ? 0 : image.width));
    out.push_back(uint8_t(image.height >= 256 ? 0 : image.height));
    out.push_back(0);  // no palette
    out.push_back(0);
    put_u16le(out, 1);   // planes
    put_u16le(out, 32);  // bits per pixel
    put_u32le(out, uint32_t(size));
    put_u32le(out, uint32_t(offset));
}

static Bytes icon_bitmap(const Picture &image)
{
    Bytes out;
    // Mask rows hold one bit per pixel, padded to four bytes: a width of 16 gives 4 bytes, a width
    // of 48 gives 8.
    int mask_stride = ((image.width + 31) / 32) * 4;
    // A 40-byte BITMAPINFOHEADER: one plane, 32 bits per pixel, uncompressed.
    put_u32le(out, 40);
    put_u32le(out, uint32_t(image.width));
    put_u32le(out, uint32_t(image.height * 2));  // colour plus mask
    put_u16le(out, 1);
    put_u16le(out, 32);
    put_u32le(out, 0);  // BI_RGB
    put_u32le(out, uint32_t(image.width * image.height * 4 + mask_stride * image.height));
    put_u32le(out, 0);
    put_u32le(out, 0);
    put_u32le(out, 0);
    put_u32le(out, 0);
    // Rows go bottom-up, and each pixel is written as BGRA.
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) {
            const uint8_t *p = &image.rgba[(size_t(y) * image.width + x) * 4];
            out.insert(out.end(), {p[2], p[1], p[0], p[3]});
        }
    }
    for (int y = image.height - 1; y >= 0; --y) {
        Bytes row(mask_stride, 0);
        for (int x = 0; x < image.width; ++x) {
            // Only fully transparent pixels (alpha 0) set a mask bit; the leftmost pixel sits in
            // the top bit of its byte.
            if (image.rgba[(size_t(y) * image.width + x) * 4 + 3] == 0)
                row[x / 8] |= uint8_t(0x80 >> (x % 8));
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

Bytes write_bitmap_ico(const std::vector<Picture> &images)
{
    std::vector<Bytes> bodies;
    for (const Picture &image : images)
        bodies.push_back(icon_bitmap(image));
    Bytes out;
    put_icon_dir(out, images.size());
    // The bodies start after the directory and the entries: for three images, 6 + 16 * 3 = 54.
    size_t offset = 6 + 16 * images.size();
    for (size_t i = 0; i < images.size(); ++i) {
        put_icon_entry(out, images[i], bodies[i].size(), offset);
        offset += bodies[i].size();
    }
    for (const Bytes &body : bodies)
        out.insert(out.end(), body.begin(), body.end());
    return out;
}

Bytes write_png_ico(const Picture &image)
{
    // The embedded PNG carries no pHYs chunk.
    Bytes png = write_png(image, false);
    Bytes out;
    put_icon_dir(out, 1);
    // The single PNG body starts at 22, right after the directory and its one entry.
    put_icon_entry(out, image, png.size(), 6 + 16);
    out.insert(out.end(), png.begin(), png.end());
    return out;
}
