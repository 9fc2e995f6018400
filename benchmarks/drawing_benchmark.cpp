// Write time and size of the gear drawing's two files, for the default
// design and for the largest the calculator finds (thousands of teeth at
// module 0.5, possible at small pressure angles only: the calculator
// keeps the root circle inside the base circle). Targets: under a second
// a file, none over 10 MB.
#include <chrono>
#include <cstdio>
#include <initializer_list>

#include "calc/design_procedure.h"
#include "drawing/gear_drawing.h"

namespace {

struct BenchmarkDesign {
    const char *name;
    const char *text[design_input_count];
};

const BenchmarkDesign designs[] = {
    {"default", {"2.4", "76.5", "3", "1500", "20", "300", "2"}},
    {"2 x 2000 teeth", {"1", "1000", "0.01", "1500", "2", "300", "2"}},
    {"1250 + 3750 teeth", {"3", "2000", "0.01", "1500", "2", "300", "2"}},
    {"2 x 4000 teeth", {"1", "2000", "0.01", "1500", "2", "300", "2"}},
    // 1 degree: the root circle allows 16 000 teeth.
    {"2 x 8000 teeth", {"1", "4000", "0.01", "1500", "1", "300", "2"}},
    // 0 degrees: any count; refused before its outlines are made.
    {"2 x 200000 teeth", {"1", "100000", "0.01", "1500", "0", "300", "2"}},
};

}  // namespace

int main()
{
    int over = 0;
    for (const BenchmarkDesign &design : designs) {
        DesignRun run;
        run_design(design.text, &run);
        if (run.outcome != design_found) {
            std::printf("%-18s no design found\n", design.name);
            over++;
            continue;
        }
        for (DrawingFormat format : {drawing_svg, drawing_dxf}) {
            auto start = std::chrono::steady_clock::now();
            DrawingFile file;
            DrawingOutcome outcome = make_gear_drawing(&run, format, &file);
            double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (outcome != drawing_made) {
                // Refusing is the answer past the limit, if it comes soon.
                bool refused = outcome == drawing_too_large;
                std::printf("%-18s %s: %s in %.3f s%s\n", design.name, format == drawing_svg ? "SVG" : "DXF",
                            refused ? "refused, over 10 MB" : "out of memory", seconds,
                            refused && seconds < 1 ? "" : "  OVER TARGET");
                over += !(refused && seconds < 1);
                continue;
            }
            bool within = seconds < 1 && file.size <= 10u * 1000 * 1000;
            std::printf("%-18s m %s z %s/%s %s: %9zu bytes in %.3f s%s\n", design.name, run.result_text[3],
                        run.result_text[4], run.result_text[5], format == drawing_svg ? "SVG" : "DXF", file.size,
                        seconds, within ? "" : "  OVER TARGET");
            over += !within;
            free_gear_drawing(&file);
        }
    }
    return over ? 1 : 0;
}
