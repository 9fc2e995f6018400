#include "tools/asset_generator/asset_set.h"

#include <algorithm>

#include "tools/asset_generator/chip.h"
#include "tools/asset_generator/dds_writer.h"
#include "tools/asset_generator/font_strip.h"
#include "tools/asset_generator/icons.h"
#include "tools/asset_generator/music.h"
#include "tools/asset_generator/text_mask.h"

// Inputs from Debian's font packages (fonts-liberation, fonts-dejavu-core).
static const char *const strip_font = "/usr/share/fonts/truetype/liberation/LiberationSansNarrow-Bold.ttf";
static const char *const lettering_font = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

static const char *const resource_script =
    "// Icons and data resources; written by tools/asset_generator, do not edit.\n"
    "// dentoplex.rc includes it in its English (United States) section.\n"
    "ICON_GROUP_GEARS ICON \"icons/gears.ico\"\n"
    "ICON_GROUP_CHIP ICON \"icons/chip.ico\"\n"
    "ICON_GROUP_SMILE ICON \"icons/smile.ico\"\n"
    "ICON_GROUP_COOL ICON \"icons/cool.ico\"\n"
    "ICON_GROUP_QUESTION ICON \"icons/question.ico\"\n"
    "ICON_GROUP_HERO ICON \"icons/hero.ico\"\n"
    "ICON_GROUP_NO_ENTRY ICON \"icons/no_entry.ico\"\n"
    "\n"
    "// Under the type name \"RC_DATA\", which is where the program looks.\n"
    "IDR_LOGO RC_DATA \"logo.dds\"\n"
    "IDR_FONT_STRIP RC_DATA \"font_strip.png\"\n"
    "IDR_MUSIC RC_DATA \"music.mod\"\n";

AssetPictures draw_asset_pictures()
{
    std::vector<unsigned char> lettering = read_font_file(lettering_font);
    AssetPictures pictures;
    for (int size : {16, 32, 48, 64})
        pictures.gears.push_back(draw_gears_icon(size));
    pictures.chip = draw_chip(64, lettering);
    pictures.smile = draw_smile_icon();
    pictures.cool = draw_cool_icon();
    pictures.question = draw_question_icon(lettering);
    pictures.hero = draw_hero_icon();
    pictures.no_entry = draw_no_entry_icon();
    pictures.logo = draw_chip(128, lettering);
    pictures.font_strip = draw_font_strip(strip_font);
    return pictures;
}

std::vector<AssetFile> encode_assets(const AssetPictures &pictures)
{
    return {
        {"icons/gears.ico", write_bitmap_ico(pictures.gears)},
        {"icons/chip.ico", write_png_ico(pictures.chip)},
        {"icons/smile.ico", write_png_ico(pictures.smile)},
        {"icons/cool.ico", write_png_ico(pictures.cool)},
        {"icons/question.ico", write_png_ico(pictures.question)},
        {"icons/hero.ico", write_png_ico(pictures.hero)},
        {"icons/no_entry.ico", write_png_ico(pictures.no_entry)},
        {"logo.dds", write_dxt1_dds(pictures.logo)},
        {"font_strip.png", write_png(pictures.font_strip, true)},
        {"music.mod", write_music_module()},
        {"assets.rc", Bytes(resource_script, resource_script + std::char_traits<char>::length(resource_script))},
    };
}

static void fill_ground(Picture &sheet, int top, int bottom, uint8_t grey)
{
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < sheet.width; ++x) {
            uint8_t *p = &sheet.rgba[(size_t(y) * sheet.width + x) * 4];
            p[0] = p[1] = p[2] = grey;
            p[3] = 255;
        }
}

// Pastes columns [from, to) of `image`, magnified, with its alpha.
static void paste(Picture &sheet, const Picture &image, int left, int top, int zoom, int from = 0, int to = -1)
{
    if (to < 0)
        to = image.width;
    for (int y = 0; y < image.height * zoom; ++y)
        for (int x = 0; x < (to - from) * zoom; ++x) {
            int sx = left + x, sy = top + y;
            if (sx >= sheet.width || sy >= sheet.height)
                continue;
            const uint8_t *q = &image.rgba[(size_t(y / zoom) * image.width + from + x / zoom) * 4];
            uint8_t *p = &sheet.rgba[(size_t(sy) * sheet.width + sx) * 4];
            for (int k = 0; k < 3; ++k)
                p[k] = uint8_t((q[k] * q[3] + p[k] * (255 - q[3]) + 127) / 255);
        }
}

Picture draw_contact_sheet(const AssetPictures &pictures, const Bytes &logo_file)
{
    Picture logo = read_dxt1_dds(logo_file);
    const int gap = 16, half_height = 268 + 400 + 2 * (96 + gap) + 3 * gap;
    Picture sheet;
    sheet.width = 1680;
    sheet.height = 2 * half_height;
    sheet.rgba.assign(size_t(sheet.width) * sheet.height * 4, 0);
    fill_ground(sheet, 0, half_height, 236);
    fill_ground(sheet, half_height, sheet.height, 42);
    for (int half = 0; half < 2; ++half) {
        int top = half * half_height + gap, x = gap;
        for (const Picture &gear : pictures.gears) {
            paste(sheet, gear, x, top, 4);
            x += gear.width * 4 + gap;
        }
        paste(sheet, pictures.chip, x, top, 4);
        x += 64 * 4 + gap;
        for (const Picture *icon : {&pictures.smile, &pictures.cool, &pictures.question, &pictures.no_entry, &pictures.hero}) {
            paste(sheet, *icon, x, top, 8);
            x += icon->width * 8 + gap;
        }
        top += 268;
        paste(sheet, logo, gap, top, 3);
        paste(sheet, logo, 3 * 128 + 2 * gap, top, 1);
        // At 1:1, as the program shows them.
        x = 3 * 128 + 128 + 3 * gap;
        for (const Picture *icon : {&pictures.gears[0], &pictures.gears[1], &pictures.gears[2], &pictures.gears[3],
                                    &pictures.chip, &pictures.smile, &pictures.cool, &pictures.question,
                                    &pictures.no_entry, &pictures.hero}) {
            paste(sheet, *icon, x, top, 1);
            x += icon->width + gap;
        }
        paste(sheet, pictures.font_strip, 3 * 128 + 128 + 3 * gap, top + 80, 1);
        top += 400;
        paste(sheet, pictures.font_strip, gap, top, 3, 0, 512);
        paste(sheet, pictures.font_strip, gap, top + 96 + gap, 3, 512, 1024);
    }
    return sheet;
}
