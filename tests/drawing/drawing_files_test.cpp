// The drawing's files as bytes: the same design gives the same bytes, the
// default names, the frame of each format.
#include <gtest/gtest.h>

#include <clocale>
#include <initializer_list>
#include <string>
#include <utility>

#include "calc/design_procedure.h"
#include "drawing/gear_drawing.h"

namespace {

struct NameCase {
    const char *text[design_input_count];
    const char *svg_name;
};

const NameCase name_cases[] = {
    {{"2.4", "76.5", "3", "1500", "20", "300", "2"}, "engrenages-z15-z36-m3"},
    {{"3", "29.25", "0.5", "1000", "20", "300", "2"}, "engrenages-z13-z39-m1.125"},
    {{"2", "27", "0.5", "1000", "20", "300", "2"}, "engrenages-z20-z40-m0.9"},
};

std::string drawing_bytes(const DesignRun &run, DrawingFormat format)
{
    DrawingFile file;
    EXPECT_EQ(make_gear_drawing(&run, format, &file), drawing_made);
    std::string bytes(file.bytes, file.size);
    free_gear_drawing(&file);
    EXPECT_EQ(file.bytes, nullptr);
    return bytes;
}

TEST(DrawingFiles, DefaultNames)
{
    for (const NameCase &c : name_cases) {
        DesignRun run;
        run_design(c.text, &run);
        ASSERT_EQ(run.outcome, design_found) << c.svg_name;
        char name[drawing_file_name_size];
        gear_drawing_file_name(&run, drawing_svg, name);
        EXPECT_EQ(std::string(name), std::string(c.svg_name) + ".svg");
        gear_drawing_file_name(&run, drawing_dxf, name);
        EXPECT_EQ(std::string(name), std::string(c.svg_name) + ".dxf");
    }
}

// Two calls, and a third under another locale's conventions where the C
// library has one: the files hold no clock and no locale.
TEST(DrawingFiles, SameDesignSameBytes)
{
    for (const NameCase &c : name_cases) {
        DesignRun run;
        run_design(c.text, &run);
        for (DrawingFormat format : {drawing_svg, drawing_dxf}) {
            std::string first = drawing_bytes(run, format);
            EXPECT_EQ(drawing_bytes(run, format), first) << c.svg_name;
            const char *other = std::setlocale(LC_ALL, "");
            if (other) {
                EXPECT_EQ(drawing_bytes(run, format), first) << c.svg_name << " under " << other;
            }
            std::setlocale(LC_ALL, "C");
        }
    }
}

TEST(DrawingFiles, FormatsFrames)
{
    DesignRun run;
    run_design(name_cases[0].text, &run);
    std::string svg = drawing_bytes(run, drawing_svg);
    EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0), 0u);
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
    std::string dxf = drawing_bytes(run, drawing_dxf);
    EXPECT_EQ(dxf.rfind("  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$ACADVER\r\n  1\r\nAC1009\r\n", 0), 0u);
    const std::string end = "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
    EXPECT_EQ(dxf.substr(dxf.size() - end.size()), end);
    // Every line of the DXF ends in CR LF; no byte of the SVG is CR.
    for (size_t at = dxf.find('\n'); at != std::string::npos; at = dxf.find('\n', at + 1))
        ASSERT_EQ(dxf[at - 1], '\r') << "at byte " << at;
    EXPECT_EQ(svg.find('\r'), std::string::npos);
}

// Near zero degrees the calculator finds designs of any tooth count; no
// file passes the size limit, and one far past it is refused before its
// outlines are made.
struct LimitCase {
    const char *name;
    const char *text[design_input_count];
    DrawingOutcome svg, dxf;
};

const LimitCase limit_cases[] = {
    {"2 x 8000 teeth at 1 degree", {"1", "4000", "0.01", "1500", "1", "300", "2"}, drawing_made, drawing_too_large},
    {"2 x 200000 teeth at 0 degrees", {"1", "100000", "0.01", "1500", "0", "300", "2"},
     drawing_too_large, drawing_too_large},
};

TEST(DrawingFiles, NoneOverTheSizeLimit)
{
    for (const LimitCase &c : limit_cases) {
        SCOPED_TRACE(c.name);
        DesignRun run;
        run_design(c.text, &run);
        ASSERT_EQ(run.outcome, design_found);
        for (auto [format, expected] : {std::pair{drawing_svg, c.svg}, std::pair{drawing_dxf, c.dxf}}) {
            DrawingFile file{};
            EXPECT_EQ(make_gear_drawing(&run, format, &file), expected) << "format " << format;
            if (expected == drawing_made) {
                EXPECT_GT(file.size, drawing_size_limit / 4);
                EXPECT_LE(file.size, drawing_size_limit);
            } else {
                EXPECT_EQ(file.bytes, nullptr);
                EXPECT_EQ(file.size, 0u);
            }
            free_gear_drawing(&file);
        }
    }
    EXPECT_NE(std::string(drawing_too_large_message).find("10 Mo"), std::string::npos);
}

}  // namespace
