// The scroller text and its glyph table against the font strip's layout.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "display/overlay.h"
#include "display/scene_state.h"
#include "display/scroller_text.h"

namespace {

struct GlyphCase {
    unsigned char byte;
    // Measured in pixels of the 1024-pixel strip.
    int column;  // pixel column of the strip where the glyph's window starts
};

// The blank's 9-column window, 942 to 950, lies beyond the strip's last ink column, 909.
const int blank = 942;

// Letters and digits step by 9: 'm' is 12·9 = 108, 'Z' is 234 + 25·9 = 459, and '9' is 810 + 9·9 =
// 891. Several punctuation columns, such as 469, 602 and 656, lie off that grid.
const GlyphCase glyph_cases[] = {
    {'a', 0}, {'m', 108}, {'z', 225},
    {'A', 234}, {'Q', 378}, {'Z', 459},
    {'0', 810}, {'5', 855}, {'9', 891},
    {'(', 469}, {')', 478}, {'/', 557}, {'\'', 602}, {':', 612}, {',', 630},
    {'?', 639}, {'.', 656}, {'!', 648},
    {0xE9, 666}, {0xE0, 675}, {0xE8, 684}, {0xF9, 693}, {0xEA, 701},
    {'%', 738}, {'&', 764}, {0x99, 901},
    // Bytes with no glyph, or whose glyph no byte reaches, take the blank.
    {' ', blank}, {0, blank}, {0xF4, blank}, {'[', blank}, {']', blank}, {'{', blank},
    {'=', blank}, {'-', blank}, {'+', blank}, {'*', blank}, {'\\', blank}, {'|', blank},
    {'"', blank}, {'#', blank}, {';', blank}, {'<', blank}, {'>', blank}, {0xA7, blank},
    {'@', blank}, {'`', blank}, {'~', blank}, {0x7F, blank}, {0xFF, blank}, {0xC9, blank},
};

TEST(GlyphUOffset, MatchesTheStripLayout)
{
    // Exact float equality holds because dividing an integer column by 1024, a power of two, is
    // exact.
    for (const GlyphCase &c : glyph_cases)
        EXPECT_EQ(glyph_u_offset(c.byte), (float)c.column / 1024.0f) << "byte " << (int)c.byte;
}

TEST(GlyphUOffset, LetterAndDigitRunsFollowEachOther)
{
    for (int i = 0; i < 26; ++i) {
        EXPECT_EQ(glyph_u_offset('a' + i), 9.0f * i / 1024.0f);
        EXPECT_EQ(glyph_u_offset('A' + i), (234.0f + 9.0f * i) / 1024.0f);
    }
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(glyph_u_offset('0' + i), (810.0f + 9.0f * i) / 1024.0f);
}

TEST(ScrollerText, Is405Windows1252Bytes)
{
    // strlen counts the bytes before the terminating zero.
    EXPECT_EQ(strlen(scroller_text), 405u);
    std::string text(scroller_text);
    // Single Windows-1252 bytes, never UTF-8 sequences.
    EXPECT_EQ(text.find('\xC3'), std::string::npos);
    EXPECT_EQ(text.find('\xE2'), std::string::npos);
    // rfind(prefix, 0) == 0 checks that the text starts with the prefix.
    EXPECT_EQ(text.rfind("ZUZ KX737 C'est Merveilleux\x99 Pr\xE9sente:        Dentoplex", 0), 0u);
    EXPECT_NE(text.find("extr\xEAmement"), std::string::npos);
    EXPECT_NE(text.find("G\xE9n\xE9rer...         Pour les \xE9quations d\xE9"), std::string::npos);
    EXPECT_NE(text.find("r\xE9sultats sont l\xE0...   Si t'es"), std::string::npos);
    EXPECT_NE(text.find("toi  !      ZUZ"), std::string::npos);
    // The last 13 bytes are "Merveilleux", the 0x99 byte and a space.
    EXPECT_EQ(text.substr(text.size() - 13), "Merveilleux\x99 ");
}

TEST(GlyphTable, HasAnEntryPerByteAndOneForTheZero)
{
    build_glyph_table();
    // There are 406 entries: the 405 text bytes plus the terminating zero.
    ASSERT_EQ(scene.glyph_count, 406u);
    ASSERT_NE(scene.glyph_u, nullptr);
    for (uint32_t j = 0; j < scene.glyph_count; ++j)
        EXPECT_EQ(scene.glyph_u[j], glyph_u_offset((unsigned char)scroller_text[j])) << j;
    // Entry 405 is the terminating zero byte, which maps to the blank.
    EXPECT_EQ(scene.glyph_u[405], (float)blank / 1024.0f);
    // The prefix checked in ScrollerText puts the first 0x99 at index 27.
    EXPECT_EQ(scene.glyph_u[27], 901.0f / 1024.0f);  // the first ™
}

}  // namespace
