// Every file that the asset generator writes under resources/.
#pragma once
#include <string>
#include <vector>

#include "tools/asset_generator/file_writers.h"

struct AssetPictures {
    std::vector<Picture> gears;  // 16, 32, 48 and 64 pixels
    Picture chip, smile, cool, question, hero, no_entry;
    Picture logo, font_strip;
};

struct AssetFile {
    std::string path;  // relative to resources/
    Bytes bytes;
};

AssetPictures draw_asset_pictures();
std::vector<AssetFile> encode_assets(const AssetPictures &pictures);

// Every picture magnified, on a light and on a dark ground; the logo as
// its DXT1 blocks decode.
Picture draw_contact_sheet(const AssetPictures &pictures, const Bytes &logo_file);
