// The committed assets are exactly what the generator makes from code and
// Debian's packages; the contact sheet for review is written on the way.
#include <gtest/gtest.h>

#include "tests/assets/asset_bytes.h"
#include "tools/asset_generator/asset_set.h"

namespace {

// Draws the asset pictures, encodes them into eleven files and compares each one byte for byte
// with the committed copy read by read_resource. The logo.dds bytes from that set then go into a
// contact sheet, which is written as a PNG in the output folder. A second test encodes twice and
// requires identical bytes each time.
TEST(AssetGenerator, GivesTheCommittedBytes)
{
    AssetPictures pictures = draw_asset_pictures();
    std::vector<AssetFile> files = encode_assets(pictures);
    ASSERT_EQ(files.size(), 11u);
    for (const AssetFile &file : files) {
        Bytes committed = read_resource(file.path);
        ASSERT_FALSE(committed.empty()) << file.path << " is missing";
        // The size is compared first so that a mismatch is reported plainly before the byte
        // comparison.
        EXPECT_EQ(file.bytes.size(), committed.size()) << file.path;
        EXPECT_TRUE(file.bytes == committed) << file.path << " differs: run the regenerate_assets target";
    }

    // The pointer refers into files, so files must outlive its use in draw_contact_sheet.
    const Bytes *logo = nullptr;
    for (const AssetFile &file : files)
        if (file.path == "logo.dds")
            logo = &file.bytes;
    ASSERT_NE(logo, nullptr);
    Bytes sheet = write_png(draw_contact_sheet(pictures, *logo), false);
    std::string path = output_dir() + "/contact_sheet.png";
    FILE *out = std::fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr) << path;
    EXPECT_EQ(std::fwrite(sheet.data(), 1, sheet.size(), out), sheet.size());
    std::fclose(out);
}

// Relies on encode_assets returning the files in the same order on each call.
TEST(AssetGenerator, SameBytesOnEveryRun)
{
    std::vector<AssetFile> first = encode_assets(draw_asset_pictures());
    std::vector<AssetFile> second = encode_assets(draw_asset_pictures());
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_TRUE(first[i].bytes == second[i].bytes) << first[i].path;
}

}  // namespace
