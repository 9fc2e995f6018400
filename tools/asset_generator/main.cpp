// Writes the program's icons, logo, font strip, music and their resource
// script into a resources folder; optionally a contact sheet for review.
//   asset_generator <resources dir> [contact sheet .png]
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/asset_generator/asset_set.h"

// Creates the parent folders first. Reports failure when the file cannot be opened, when fewer
// bytes are written than given, or when closing fails, since closing flushes buffered data and can
// fail too.
static bool write_file(const std::filesystem::path &path, const Bytes &bytes)
{
    std::filesystem::create_directories(path.parent_path());
    FILE *file = std::fopen(path.string().c_str(), "wb");
    if (!file)
        return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

int main(int argc, char **argv)
{
    // Usage errors return 2, and write failures return 1.
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s <resources dir> [contact sheet .png]\n", argv[0]);
        return 2;
    }
    AssetPictures pictures = draw_asset_pictures();
    std::vector<AssetFile> files = encode_assets(pictures);
    // Each file goes under the resources folder at its own relative path, and its size is printed
    // once it is written; the first failure stops the run.
    for (const AssetFile &file : files) {
        std::filesystem::path path = std::filesystem::path(argv[1]) / file.path;
        if (!write_file(path, file.bytes)) {
            std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
            return 1;
        }
        std::printf("%-20s %6zu bytes\n", file.path.c_str(), file.bytes.size());
    }
    if (argc == 3) {
        // The contact sheet is given the encoded logo.dds bytes, found among the written files.
        const Bytes *logo = nullptr;
        for (const AssetFile &file : files)
            if (file.path == "logo.dds")
                logo = &file.bytes;
        if (!write_file(argv[2], write_png(draw_contact_sheet(pictures, *logo), false))) {
            std::fprintf(stderr, "cannot write %s\n", argv[2]);
            return 1;
        }
    }
    return 0;
}
