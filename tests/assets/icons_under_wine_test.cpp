// Under Wine: the system's own icon loader reads every icon group of the
// built program (bitmap and PNG images alike) at the sizes the program asks
// for, and draws what the picture should show; the data files are found
// under "RC_DATA" and not under the numeric data type.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "resources/resource_ids.h"

namespace {

// Maps the built program as data, has the system load each icon group at a requested size, and
// checks both the loaded bitmap's size and the colour of one pixel drawn over magenta.
// windows_path turns an absolute Unix path into one on Wine's Z: drive, so "/a/b" becomes
// "Z:\a\b". The fixture maps the module for each test and frees it in TearDown. A second test
// looks the data files up by the string type "RC_DATA" and expects them to be absent under numeric
// type 10.
std::string windows_path(std::string path)
{
    for (char &c : path)
        if (c == '/')
            c = '\\';
    return path.size() > 1 && path[0] == '\\' ? "Z:" + path : path;
}

class BuiltProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        // LOAD_LIBRARY_AS_DATAFILE maps the resources without running any of the program's code.
        module = LoadLibraryExA(windows_path(DENTOPLEX_EXE).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(module, nullptr) << "cannot map " << DENTOPLEX_EXE;
    }
    void TearDown() override
    {
        if (module)
            FreeLibrary(module);
    }
    HMODULE module = nullptr;
};

// Channels are plain ints, so the hue tests can subtract them without unsigned wrap-around.
struct Pixel {
    int r, g, b;
};

const COLORREF ground = RGB(255, 0, 255);

// The icon drawn at its own size over magenta, read back.
std::vector<Pixel> draw_icon(HICON icon, int width, int height)
{
    // The negative height makes the DIB top-down, so pixel (x, y) is at index y * width + x. Each
    // pixel is stored as 4 bytes in blue, green, red order, which is why red is read from byte +2.
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void *bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all = {0, 0, width, height};
    HBRUSH brush = CreateSolidBrush(ground);
    FillRect(dc, &all, brush);
    DrawIconEx(dc, 0, 0, icon, width, height, 0, nullptr, DI_NORMAL);
    // Flushes GDI so that the drawing has landed before the bits are read directly.
    GdiFlush();
    std::vector<Pixel> pixels;
    const uint8_t *p = static_cast<const uint8_t *>(bits);
    for (int i = 0; i < width * height; ++i)
        pixels.push_back({p[4 * i + 2], p[4 * i + 1], p[4 * i]});
    // The old object is selected back before the bitmap is deleted, since a bitmap still selected
    // into a DC cannot be deleted.
    SelectObject(dc, old);
    DeleteObject(brush);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return pixels;
}

enum Hue { magenta, yellow, red, blue, white, grey, dark };

// Thresholds are loose ranges, not exact colours. For example, (255, 200, 0) counts as yellow
// because blue is more than 90 below red. Only magenta must match exactly, which marks pixels the
// icon's mask left as background.
bool is(Hue hue, Pixel p)
{
    switch (hue) {
    case magenta: return p.r == 255 && p.g == 0 && p.b == 255;
    case yellow: return p.r > 170 && p.g > 130 && p.b < p.r - 90;
    case red: return p.r > 150 && p.g < 100 && p.b < 100;
    case blue: return p.b > 140 && p.r < 130 && p.b > p.g;
    case white: return p.r > 215 && p.g > 215 && p.b > 215;
    case grey: return std::abs(p.r - p.g) < 24 && std::abs(p.g - p.b) < 24 && p.r > 90 && p.r < 235;
    case dark: return p.r < 100 && p.g < 100 && p.b < 110;
    }
    return false;
}

struct Probe {
    int group, width, height;
    int x, y;
    Hue hue;
};

TEST_F(BuiltProgram, IconsLoadAtTheirSizesAndShowTheirPictures)
{
    // Points outside a picture's shape are expected to keep the magenta ground; points inside it
    // should show the drawing's colour.
    const Probe probes[] = {
        {ICON_GROUP_GEARS, 16, 16, 0, 15, magenta},  {ICON_GROUP_GEARS, 32, 32, 0, 0, magenta},
        {ICON_GROUP_GEARS, 48, 48, 47, 0, magenta},  {ICON_GROUP_GEARS, 64, 64, 20, 25, grey},
        {ICON_GROUP_CHIP, 64, 64, 0, 0, magenta},    {ICON_GROUP_CHIP, 64, 64, 10, 24, dark},
        {ICON_GROUP_SMILE, 15, 15, 0, 0, magenta},   {ICON_GROUP_SMILE, 15, 15, 3, 7, yellow},
        {ICON_GROUP_SMILE, 15, 15, 5, 5, dark},      {ICON_GROUP_COOL, 15, 15, 6, 1, red},
        {ICON_GROUP_COOL, 15, 15, 12, 4, white},     {ICON_GROUP_COOL, 15, 15, 5, 7, dark},
        {ICON_GROUP_QUESTION, 15, 15, 1, 7, blue},   {ICON_GROUP_QUESTION, 15, 15, 7, 12, white},
        {ICON_GROUP_HERO, 16, 29, 3, 14, blue},      {ICON_GROUP_HERO, 16, 29, 0, 0, magenta},
        {ICON_GROUP_NO_ENTRY, 15, 15, 7, 7, white},  {ICON_GROUP_NO_ENTRY, 15, 15, 7, 2, red},
        {ICON_GROUP_NO_ENTRY, 15, 15, 0, 0, magenta},
    };
    for (const Probe &probe : probes) {
        SCOPED_TRACE("group " + std::to_string(probe.group) + " at " + std::to_string(probe.width) + "x" +
                     std::to_string(probe.height));
        HICON icon = static_cast<HICON>(LoadImageA(module, MAKEINTRESOURCEA(probe.group), IMAGE_ICON, probe.width,
                                                   probe.height, LR_DEFAULTCOLOR));
        ASSERT_NE(icon, nullptr);
        ICONINFO info = {};
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP colour = {};
        // A monochrome icon has no colour bitmap, and its mask stacks two halves, so its height is
        // twice the icon's.
        GetObjectA(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof colour, &colour);
        EXPECT_EQ(colour.bmWidth, probe.width);
        EXPECT_EQ(colour.bmHeight, info.hbmColor ? probe.height : 2 * probe.height);
        std::vector<Pixel> pixels = draw_icon(icon, probe.width, probe.height);
        Pixel p = pixels[size_t(probe.y) * probe.width + probe.x];
        EXPECT_TRUE(is(probe.hue, p)) << "pixel " << probe.x << "," << probe.y << " is " << p.r << "," << p.g << ","
                                      << p.b << ", not hue " << probe.hue;
        // GetIconInfo hands back bitmaps that the caller must delete, alongside DestroyIcon.
        if (info.hbmColor)
            DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        DestroyIcon(icon);
    }
}

TEST_F(BuiltProgram, DataFilesAreFoundUnderRcDataOnly)
{
    // A size of 0 skips the size check for that entry.
    const std::pair<int, DWORD> data[] = {{IDR_LOGO, 8320}, {IDR_FONT_STRIP, 0}, {IDR_MUSIC, 17960}};
    for (const auto &[number, size] : data) {
        HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(number), "RC_DATA");
        ASSERT_NE(found, nullptr) << number;
        if (size) {
            EXPECT_EQ(SizeofResource(module, found), size) << number;
        }
        // Numeric type 10 is the standard RT_RCDATA, which is distinct from the string type name.
        EXPECT_EQ(FindResourceA(module, MAKEINTRESOURCEA(number), MAKEINTRESOURCEA(10)), nullptr) << number;
    }
}

}  // namespace
