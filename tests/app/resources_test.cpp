// The program file's own resources, read with the system's resource calls:
// template headers and fonts, the manifest and the version block.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "resource_ids.h"

namespace {

// Opens the executable as a data file, so its resources can be read without running its code. The
// function-local static loads it once, on the first call, and keeps the handle for the whole run.
HMODULE program()
{
    static HMODULE module = LoadLibraryExA(DENTOPLEX_EXE_WINDOWS, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    return module;
}

// Finds the resource with the given type, integer id and exact language, stores its byte count
// through size and returns a pointer to its bytes. On a miss it returns null and leaves *size
// unchanged, so callers assert on the pointer.
const unsigned char *resource(LPCSTR type, int number, WORD language, DWORD *size)
{
    HRSRC found = FindResourceExA(program(), type, MAKEINTRESOURCEA(number), language);
    if (!found)
        return nullptr;
    *size = SizeofResource(program(), found);
    return static_cast<const unsigned char *>(LockResource(LoadResource(program(), found)));
}

// A DIALOGEX header, as far as the dialog manager reads it.
struct DialogHeader {
    DWORD style = 0, ex_style = 0;
    WORD items = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    // True only for the single zero word that means none; parse_header reads just that form, so a
    // menu or class named by ordinal or string would shift every later field.
    bool no_menu = false, no_class = false;
    std::wstring title;
    WORD point_size = 0, weight = 0;
    BYTE italic = 0, charset = 0;
    std::wstring face;
};

// Walks a DIALOGEX header with one moving cursor: each lambda reads a little-endian value and
// advances p, so the calls below must follow the template layout exactly.
DialogHeader parse_header(const unsigned char *p)
{
    DialogHeader h;
    auto word = [&p]() { WORD w; std::memcpy(&w, p, 2); p += 2; return w; };
    auto dword = [&p]() { DWORD d; std::memcpy(&d, p, 4); p += 4; return d; };
    // Reads UTF-16 units up to and including the zero terminator, so an empty string still
    // consumes two bytes.
    auto text = [&word]() { std::wstring s; for (WORD c; (c = word()) != 0;) s += static_cast<wchar_t>(c); return s; };
    // EXPECT rather than ASSERT, so a wrong signature is reported and the remaining fields are
    // still parsed and compared.
    EXPECT_EQ(word(), 1);       // version
    EXPECT_EQ(word(), 0xFFFF);  // extended template signature
    dword();                    // help id
    h.ex_style = dword();
    h.style = dword();
    h.items = word();
    // The cast keeps a stored 0xFFFF as -1 rather than 65535.
    h.x = static_cast<short>(word());
    h.y = static_cast<short>(word());
    h.cx = static_cast<short>(word());
    h.cy = static_cast<short>(word());
    h.no_menu = word() == 0;
    h.no_class = word() == 0;
    h.title = text();
    h.point_size = word();
    h.weight = word();
    h.italic = *p++;
    h.charset = *p++;
    h.face = text();
    return h;
}

// Holds only what differs between dialogs; the rest is the same for all three and is checked as
// constants below.
struct TemplateRow {
    int number;
    DWORD style;
    WORD items;
    short cx, cy;
    const wchar_t *face;
};

TEST(Resources, DialogTemplates)
{
    const TemplateRow rows[] = {
        {IDD_MAIN, 0x908A0860, 32, 200, 325, L"Comic Sans MS"},
        {IDD_CREDITS, 0x00800840, 4, 200, 145, L"Comic Sans MS"},
        {IDD_RIDDLE, 0x80CA0840, 6, 170, 65, L"Palatino Linotype"},
    };
    for (const TemplateRow &row : rows) {
        SCOPED_TRACE(row.number);
        DWORD size = 0;
        const unsigned char *bytes = resource(RT_DIALOG, row.number, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), &size);
        // Stops this test before parse_header could read through a null pointer.
        ASSERT_NE(bytes, nullptr);
        DialogHeader h = parse_header(bytes);
        EXPECT_EQ(h.style, row.style);
        EXPECT_EQ(h.ex_style, 0u);
        EXPECT_EQ(h.items, row.items);
        EXPECT_EQ(h.x, 0);
        EXPECT_EQ(h.y, 0);
        EXPECT_EQ(h.cx, row.cx);
        EXPECT_EQ(h.cy, row.cy);
        EXPECT_TRUE(h.no_menu);
        EXPECT_TRUE(h.no_class);
        EXPECT_EQ(h.title, L"");
        EXPECT_EQ(h.point_size, 10);
        EXPECT_EQ(h.weight, 0);
        EXPECT_EQ(h.italic, 0);
        EXPECT_EQ(h.charset, DEFAULT_CHARSET);
        EXPECT_EQ(h.face, row.face);
    }
}

TEST(Resources, ManifestAsksForCommonControlsSixAsInvoker)
{
    DWORD size = 0;
    const unsigned char *bytes = resource(RT_MANIFEST, 1, MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL), &size);
    ASSERT_NE(bytes, nullptr) << "manifest 1, language neutral";
    std::string manifest(reinterpret_cast<const char *>(bytes), size);
    // rfind from position 0 tries only position 0, so it returns 0 exactly when the manifest
    // begins with this declaration.
    EXPECT_EQ(manifest.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>", 0), 0u);
    for (const char *part : {"name=\"Microsoft.Windows.Common-Controls\"", "version=\"6.0.0.0\"",
                             "publicKeyToken=\"6595b64144ccf1df\"", "processorArchitecture=\"*\"", "language=\"*\"",
                             "level=\"asInvoker\"", "uiAccess=\"false\""})
        EXPECT_NE(manifest.find(part), std::string::npos) << part;
}

// Reads one string under the fixed key 080C04b0, which pairs language 0x080C with code page 1200 =
// 0x04B0, the translation VersionBlock asserts. Any failed lookup yields "<missing>", so tests
// compare a single string.
std::string version_string(const std::string &block, const char *key)
{
    void *value = nullptr;
    UINT length = 0;
    std::string path = std::string("\\StringFileInfo\\080C04b0\\") + key;
    if (!VerQueryValueA(block.data(), path.c_str(), &value, &length) || !value)
        return "<missing>";
    return std::string(static_cast<const char *>(value));
}

// The version as the release states it: the first line of VERSION.
std::string released_version()
{
    std::string line;
    // Stops at the first '\n' or '\r', so LF and CRLF files both give the bare version; binary
    // mode keeps the '\r' visible. A missing file returns an empty string.
    if (FILE *file = std::fopen(DENTOPLEX_VERSION_FILE_WINDOWS, "rb")) {
        for (int c; (c = std::fgetc(file)) != EOF && c != '\n' && c != '\r';)
            line += static_cast<char>(c);
        std::fclose(file);
    }
    return line;
}

TEST(Resources, VersionBlock)
{
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeA(DENTOPLEX_EXE_WINDOWS, &handle);
    ASSERT_GT(size, 0u);
    // Every pointer VerQueryValueA returns below points into this buffer, so it must outlive them.
    std::string block(size, '\0');
    ASSERT_TRUE(GetFileVersionInfoA(DENTOPLEX_EXE_WINDOWS, 0, size, &block[0]));

    VS_FIXEDFILEINFO *fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\", reinterpret_cast<void **>(&fixed), &length));
    EXPECT_EQ(fixed->dwFileFlags, 0u);
    EXPECT_EQ(fixed->dwFileOS, static_cast<DWORD>(VOS__WINDOWS32));
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

    WORD *translation = nullptr;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void **>(&translation),
                               &length));
    // Four bytes hold exactly one language and code-page pair, so the block has a single
    // translation.
    ASSERT_EQ(length, 4u);
    EXPECT_EQ(translation[0], 0x080C);
    EXPECT_EQ(translation[1], 1200);

    EXPECT_EQ(version_string(block, "CompanyName"), "ZUZ KX737");
    EXPECT_EQ(version_string(block, "FileDescription"), "KX737 PRO RELEASE");
    EXPECT_EQ(version_string(block, "InternalName"), "Darezazedi Dentoplex");
    EXPECT_EQ(version_string(block, "ProductName"), "Darezazedi Dentoplex");
    const std::string version = released_version();
    ASSERT_FALSE(version.empty()) << DENTOPLEX_VERSION_FILE_WINDOWS;
    EXPECT_EQ(version_string(block, "FileVersion"), version);
    EXPECT_EQ(version_string(block, "ProductVersion"), version);
    // The fixed part: MAJOR.MINOR.PATCH.0, the same for file and product.
    unsigned major = 0, minor = 0, patch = 0;
    // Example: "2.5.17" parses to 3 fields, giving dwFileVersionMS 2<<16|5 = 0x00020005 and
    // dwFileVersionLS 17<<16 = 0x00110000. Text after the patch number is ignored.
    ASSERT_EQ(std::sscanf(version.c_str(), "%u.%u.%u", &major, &minor, &patch), 3) << version;
    EXPECT_EQ(fixed->dwFileVersionMS, (major << 16) | minor);
    EXPECT_EQ(fixed->dwFileVersionLS, patch << 16);
    EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
    EXPECT_EQ(fixed->dwProductVersionLS, fixed->dwFileVersionLS);
    EXPECT_NE(version_string(block, "LegalCopyright"), "<missing>");
    EXPECT_NE(version_string(block, "OriginalFilename"), "<missing>");
}

}  // namespace
