// The overlay seen from outside, under Wine. The real program: the logo
// over the gears where it rests. A copy of it whose logo and font strip are
// recoloured (magenta chip, green letters; the gears never take such pure
// colours): where the logo's pixels are and are not, and the scroller's
// letters running right to left near the bottom of the panel. A copy with
// damaged images: no blank quads in their place.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "display/texture_image.h"
#include "resources/resource_ids.h"
#include "tests/windows_driver/driver.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace {

struct Shot {
    int width = 0, height = 0;
    std::vector<unsigned char> bgra;  // top row first

    const unsigned char *at(int x, int y) const { return &bgra[((size_t)y * width + x) * 4]; }
    // The recoloured letters: opaque green whatever lies below.
    bool green(int x, int y) const
    {
        const unsigned char *p = at(x, y);
        return p[1] >= 200 && p[0] <= 60 && p[2] <= 60;
    }
    // The recoloured chip: magenta, NTSC-safe (235, 16, 235) at up to
    // 242/255 over whatever lies below.
    bool magenta(int x, int y) const
    {
        const unsigned char *p = at(x, y);
        return p[0] >= 150 && p[2] >= 150 && p[1] <= 70;
    }
};

Shot shoot(HWND window)
{
    Shot s;
    s.bgra = driver::capture(window, &s.width, &s.height);
    return s;
}

// A data resource of a program file, decoded as the loader does.
bool embedded_image(const std::string &exe, int number, TextureImage *image)
{
    HMODULE module = LoadLibraryExA(exe.c_str(), NULL, LOAD_LIBRARY_AS_DATAFILE);
    if (!module)
        return false;
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(number), "RC_DATA");
    HGLOBAL loaded = found ? LoadResource(module, found) : NULL;
    const unsigned char *bytes = loaded ? (const unsigned char *)LockResource(loaded) : nullptr;
    bool decoded = bytes && decode_texture_image(bytes, SizeofResource(module, found), image);
    FreeLibrary(module);
    return decoded && image->channels == 4;
}

double luminance(const unsigned char *bgr)
{
    return 0.114 * bgr[0] + 0.587 * bgr[1] + 0.299 * bgr[2];
}

// How closely the shot's pixels under the resting logo follow the logo's
// opaque texels: Pearson correlation of their luminances.
double logo_likeness(const Shot &shot, const TextureImage &logo)
{
    int left = shot.width / 2 - 64;
    int top = (int)std::lround(0.6 * shot.height) - 64;
    double n = 0, sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            const unsigned char *texel = logo.pixels + (y * 128 + x) * 4;
            int sx_ = left + x, sy_ = top + y;
            if (texel[3] != 255 || sx_ < 0 || sy_ < 0 || sx_ >= shot.width || sy_ >= shot.height)
                continue;
            unsigned char bgr[3] = {texel[2], texel[1], texel[0]};
            double a = luminance(bgr), b = luminance(shot.at(sx_, sy_));
            n += 1;
            sx += a; sy += b; sxx += a * a; syy += b * b; sxy += a * b;
        }
    }
    double cov = sxy - sx * sy / n, va = sxx - sx * sx / n, vb = syy - sy * sy / n;
    return va > 0 && vb > 0 ? cov / std::sqrt(va * vb) : 0.0;
}

// Which columns hold green letters.
std::vector<int> ink_columns(const Shot &shot)
{
    std::vector<int> columns(shot.width, 0);
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            columns[x] |= shot.green(x, y);
    return columns;
}

int green_pixels(const Shot &shot, int from_row, int to_row)
{
    int n = 0;
    for (int y = from_row; y < to_row; ++y)
        for (int x = 0; x < shot.width; ++x)
            n += shot.green(x, y);
    return n;
}

// Share of the later shot's ink columns found `shift` columns to the right
// in the earlier shot.
double shifted_match(const std::vector<int> &before, const std::vector<int> &after, int shift)
{
    int same = 0, compared = 0;
    for (size_t x = 0; x + shift < before.size(); ++x) {
        if (!after[x] && !before[x + shift])
            continue;
        ++compared;
        same += after[x] == before[x + shift];
    }
    return compared ? (double)same / compared : 0.0;
}

// Where the resting logo's texel (x, y) lands on a shot (top row first).
int logo_left(const Shot &shot) { return shot.width / 2 - 64; }
int logo_top(const Shot &shot) { return (int)std::lround(0.6 * shot.height) - 64; }

// Shoots the window until `ready` holds of a shot, for up to a minute (a
// busy machine starts the panel late); says what the last shot showed when
// it never does.
template <typename Ready>
::testing::AssertionResult wait_for_shot(HWND window, Ready ready, const char *what)
{
    std::string seen = "no shot";
    for (DWORD start = GetTickCount(); GetTickCount() - start < 60000; driver::pause_ms(100)) {
        Shot shot = shoot(window);
        if (shot.width > 0 && ready(shot, &seen))
            return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "waited a minute for " << what << "; last shot: " << seen;
}

// Columns of green letters in the middle fifth of a shot.
int middle_ink(const Shot &shot)
{
    std::vector<int> columns = ink_columns(shot);
    int n = 0;
    for (int x = shot.width * 2 / 5; x < shot.width * 3 / 5; ++x)
        n += columns[x];
    return n;
}

void append_bytes(void *context, void *data, int size)
{
    std::vector<unsigned char> *out = (std::vector<unsigned char> *)context;
    out->insert(out->end(), (unsigned char *)data, (unsigned char *)data + size);
}

// The image with every colour replaced by one, its alpha kept, as a PNG.
std::vector<unsigned char> recoloured_png(const TextureImage &image, unsigned char r,
                                          unsigned char g, unsigned char b)
{
    std::vector<unsigned char> rgba(image.pixels, image.pixels + image.width * image.height * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = r;
        rgba[i + 1] = g;
        rgba[i + 2] = b;
    }
    std::vector<unsigned char> png;
    stbi_write_png_to_func(append_bytes, &png, image.width, image.height, 4, rgba.data(),
                           image.width * 4);
    return png;
}

bool replace_resource(HANDLE update, int number, std::vector<unsigned char> &bytes)
{
    return UpdateResourceA(update, "RC_DATA", MAKEINTRESOURCEA(number),
                           MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), bytes.data(),
                           (DWORD)bytes.size());
}

class RealOverlay : public ::testing::Test {
protected:
    static driver::App app;
    static HWND display;

    static void SetUpTestSuite()
    {
        ASSERT_TRUE(driver::start_app(app));
        display = FindWindowExA(GetDlgItem(app.main, IDC_FRAME), NULL, "Cracktro", "Gyrodents");
        ASSERT_NE(display, nullptr);
        ASSERT_TRUE(driver::wait_drawn(display)) << "the panel drew nothing in a minute";
    }
    static void TearDownTestSuite()
    {
        driver::click(app.main, IDC_QUIT);
        driver::wait_exit(app);
        driver::stop_app(app);
    }
    void SetUp() override { ASSERT_NE(display, nullptr); }
};

driver::App RealOverlay::app;
HWND RealOverlay::display;

TEST_F(RealOverlay, ScreenShowsTheLogoWhereItRests)
{
    TextureImage logo;
    ASSERT_TRUE(embedded_image(driver::program_path(), IDR_LOGO, &logo));
    ASSERT_EQ(logo.width, 128);
    // Its alpha swings every pi seconds (and a beat may throw it up): the
    // best of a few shots over that time.
    double best = -1;
    for (int i = 0; i < 12; ++i) {
        Shot shot = shoot(display);
        double likeness = logo_likeness(shot, logo);
        if (likeness > best) {
            best = likeness;
            driver::save_png(display, driver::output_dir() + "\\overlay_panel.png");
        }
        driver::pause_ms(270);
    }
    free_texture_image(&logo);
    std::printf("logo likeness %.3f\n", best);
    EXPECT_GT(best, 0.6);
}

class ColouredOverlay : public ::testing::Test {
protected:
    static driver::App app;
    static HWND display;
    static TextureImage logo;

    static void SetUpTestSuite()
    {
        ASSERT_TRUE(embedded_image(driver::program_path(), IDR_LOGO, &logo));
        TextureImage font;
        ASSERT_TRUE(embedded_image(driver::program_path(), IDR_FONT_STRIP, &font));
        std::vector<unsigned char> magenta = recoloured_png(logo, 255, 0, 255);
        std::vector<unsigned char> green = recoloured_png(font, 0, 255, 0);
        free_texture_image(&font);

        std::string copy = driver::output_dir() + "\\dentoplex_recoloured.exe";
        ASSERT_TRUE(CopyFileA(driver::program_path().c_str(), copy.c_str(), FALSE));
        HANDLE update = BeginUpdateResourceA(copy.c_str(), FALSE);
        ASSERT_NE(update, nullptr);
        ASSERT_TRUE(replace_resource(update, IDR_LOGO, magenta));
        ASSERT_TRUE(replace_resource(update, IDR_FONT_STRIP, green));
        ASSERT_TRUE(EndUpdateResourceA(update, FALSE));

        ASSERT_TRUE(driver::start_app(app, copy));
        display = FindWindowExA(GetDlgItem(app.main, IDC_FRAME), NULL, "Cracktro", "Gyrodents");
        ASSERT_NE(display, nullptr);
        ASSERT_TRUE(wait_for_shot(display, [](const Shot &shot, std::string *seen) {
            int ink = middle_ink(shot);
            *seen = std::to_string(ink) + " columns of letters in the middle";
            return ink > 0;
        }, "the first letters to reach the middle"));
    }
    static void TearDownTestSuite()
    {
        driver::click(app.main, IDC_QUIT);
        driver::wait_exit(app);
        driver::stop_app(app);
        free_texture_image(&logo);
    }
    void SetUp() override { ASSERT_NE(display, nullptr); }
};

driver::App ColouredOverlay::app;
HWND ColouredOverlay::display;
TextureImage ColouredOverlay::logo;

TEST_F(ColouredOverlay, LogoCoversItsChipAndNothingElse)
{
    // Best of a few shots over its pi-second fade.
    int best_inside = -1, outside_then = 0, clear_then = 0, opaque = 0;
    for (int i = 0; i < 12; ++i) {
        Shot shot = shoot(display);
        int inside = 0, outside = 0, clear = 0;
        opaque = 0;
        for (int y = 0; y < shot.height; ++y) {
            for (int x = 0; x < shot.width; ++x) {
                int u = x - logo_left(shot), v = y - logo_top(shot);
                bool in_square = u >= 0 && u < 128 && v >= 0 && v < 128;
                int alpha = in_square ? logo.pixels[(v * 128 + u) * 4 + 3] : 0;
                bool is_magenta = shot.magenta(x, y);
                if (!in_square)
                    outside += is_magenta;
                else if (alpha == 255 && u > 1 && u < 126 && v > 1 && v < 126) {
                    ++opaque;
                    inside += is_magenta;
                } else if (alpha == 0) {
                    // Clear texels next to the chip may take its blended edge.
                    bool near_chip = false;
                    for (int dv = -2; dv <= 2 && !near_chip; ++dv)
                        for (int du = -2; du <= 2 && !near_chip; ++du) {
                            int uu = u + du, vv = v + dv;
                            near_chip = uu >= 0 && uu < 128 && vv >= 0 && vv < 128 &&
                                        logo.pixels[(vv * 128 + uu) * 4 + 3] != 0;
                        }
                    clear += is_magenta && !near_chip;
                }
            }
        }
        // A beat throws the copies up: the best shot is one at rest.
        if (inside - outside > best_inside - outside_then) {
            best_inside = inside;
            outside_then = outside;
            clear_then = clear;
            driver::save_png(display, driver::output_dir() + "\\overlay_recoloured.png");
        }
        driver::pause_ms(270);
    }
    std::printf("logo: %d of %d chip pixels magenta; %d outside, %d on clear texels\n",
                best_inside, opaque, outside_then, clear_then);
    EXPECT_GT(best_inside, opaque * 9 / 10);
    EXPECT_EQ(outside_then, 0);
    EXPECT_EQ(clear_then, 0);
}

TEST_F(ColouredOverlay, ScrollerRunsRightToLeftNearTheBottom)
{
    Shot before = shoot(display);
    driver::pause_ms(400);
    Shot after = shoot(display);
    ASSERT_GT(before.width, 0);

    // Letters in the band around a quarter of the height above the bottom
    // (wave 16 pixels, glyphs up to 1.4 x 32 tall, more on a beat), none
    // above it.
    int band_top = after.height * 3 / 4 - 16 - 41;
    int letters = green_pixels(after, band_top, after.height);
    EXPECT_GT(letters, 150);
    EXPECT_EQ(green_pixels(after, 0, band_top), 0);

    // 10 glyphs (90 pixels) a second: the letters move left by some 36
    // pixels in 0.4 s.
    std::vector<int> first = ink_columns(before), second = ink_columns(after);
    EXPECT_NE(first, second) << "the scroller stands still";
    int best_shift = 0;
    double best = -1;
    for (int shift = 0; shift <= 150; ++shift) {
        double match = shifted_match(first, second, shift);
        if (match > best) {
            best = match;
            best_shift = shift;
        }
    }
    std::printf("scroller moved %d pixels left (match %.2f, standing %.2f)\n", best_shift, best,
                shifted_match(first, second, 0));
    // The letters change height along the way, so the match is not exact,
    // but far better than standing still.
    EXPECT_GE(best_shift, 15);
    EXPECT_LE(best_shift, 120);
    EXPECT_GT(best, 0.7);
    EXPECT_GT(best, shifted_match(first, second, 0) + 0.2);
}

// A copy whose logo and font strip are damaged: both textures fail, the
// overlay leaves its quads out, and the panel goes on with the gears alone:
// no blank square where the logo rests, no blank bars for the letters.
TEST(ImagelessOverlay, PanelShowsTheGearsWithoutBlankQuads)
{
    std::string copy = driver::output_dir() + "\\dentoplex_imageless.exe";
    ASSERT_TRUE(CopyFileA(driver::program_path().c_str(), copy.c_str(), FALSE));
    HANDLE update = BeginUpdateResourceA(copy.c_str(), FALSE);
    ASSERT_NE(update, nullptr);
    std::vector<unsigned char> logo(300, 0x5A), font(300, 0x5A);
    memcpy(logo.data(), "DDS ", 4);
    memcpy(font.data(), "\x89PNG\r\n\x1A\n", 8);
    ASSERT_TRUE(replace_resource(update, IDR_LOGO, logo));
    ASSERT_TRUE(replace_resource(update, IDR_FONT_STRIP, font));
    ASSERT_TRUE(EndUpdateResourceA(update, FALSE));

    driver::App app;
    ASSERT_TRUE(driver::start_app(app, copy));
    HWND display = FindWindowExA(GetDlgItem(app.main, IDC_FRAME), NULL, "Cracktro", "Gyrodents");
    ASSERT_NE(display, nullptr);
    ASSERT_TRUE(driver::wait_drawn(display)) << "the panel drew nothing in a minute";
    driver::pause_ms(5000);  // the text would span the panel by now

    // Blank quads would be near-white everywhere in the logo's square, and
    // on every glyph's centre: the sine curve a quarter of the panel above
    // its bottom, 16 pixels high, zero at the right edge, whatever the
    // scroll. The clear colour (42, 42, 42) shows there in some shot as
    // the gears turn.
    bool background_in_square = false, background_on_curve = false;
    Shot first = shoot(display), last;
    for (int i = 0; i < 10; ++i) {
        last = shoot(display);
        for (int x = 0; x < last.width; ++x) {
            int centre = (int)std::lround(last.height * 0.75 -
                                          16.0 * std::sin((x + 0.5 - last.width) / 90.0));
            for (int y = 0; y < last.height; ++y) {
                const unsigned char *p = last.at(x, y);
                bool background = p[0] == 42 && p[1] == 42 && p[2] == 42;
                int u = x - logo_left(last), v = y - logo_top(last);
                if (u >= 8 && u < 120 && v >= 8 && v < 120)
                    background_in_square |= background;
                // The last glyph drawn may stop up to half a glyph short of
                // the right edge.
                if (y == centre && (u < 0 || u >= 128) && x < last.width - 6)
                    background_on_curve |= background;
            }
        }
        driver::pause_ms(300);
    }
    driver::save_png(display, driver::output_dir() + "\\overlay_imageless.png");
    EXPECT_NE(first.bgra, last.bgra) << "the panel stands still";
    EXPECT_TRUE(background_in_square);
    EXPECT_TRUE(background_on_curve);

    driver::click(app.main, IDC_QUIT);
    EXPECT_EQ(driver::wait_exit(app), 57005u);
    driver::stop_app(app);
}

}  // namespace
