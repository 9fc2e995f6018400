// The reference the file tests compare with: one design from its seven
// input texts, written as the program writes it.
// Usage: drawing_writer <svg|dxf> <output file> <i> <a> <P> <N> <alpha> <Re> <s>
// Prints the file's default name; exit 1 with a message when the design is
// not found, 2 on a usage or writing error.
#include <cstdio>
#include <cstring>

#include "calc/design_procedure.h"
#include "drawing/gear_drawing.h"

int main(int argc, char **argv)
{
    if (argc != 3 + design_input_count || (std::strcmp(argv[1], "svg") && std::strcmp(argv[1], "dxf"))) {
        std::fprintf(stderr, "usage: drawing_writer <svg|dxf> <output file> <i> <a> <P> <N> <alpha> <Re> <s>\n");
        return 2;
    }
    DrawingFormat format = std::strcmp(argv[1], "svg") == 0 ? drawing_svg : drawing_dxf;
    const char *text[design_input_count];
    for (int k = 0; k < design_input_count; k++)
        text[k] = argv[3 + k];
    static DesignRun run;
    run_design(text, &run);
    if (run.outcome != design_found) {
        std::fprintf(stderr, "drawing_writer: no design found (outcome %d%s%s)\n", (int)run.outcome,
                     run.message ? ": " : "", run.message ? run.message : "");
        return 1;
    }
    DrawingFile file;
    DrawingOutcome outcome = make_gear_drawing(&run, format, &file);
    if (outcome != drawing_made) {
        std::fprintf(stderr, "drawing_writer: %s\n",
                     outcome == drawing_too_large ? "over the size limit" : "out of memory");
        return 2;
    }
    FILE *out = std::fopen(argv[2], "wb");
    bool written = out && std::fwrite(file.bytes, 1, file.size, out) == file.size;
    if (out && std::fclose(out) != 0)
        written = false;
    free_gear_drawing(&file);
    if (!written) {
        std::fprintf(stderr, "drawing_writer: cannot write %s\n", argv[2]);
        return 2;
    }
    char name[drawing_file_name_size];
    gear_drawing_file_name(&run, format, name);
    std::printf("%s\n", name);
    return 0;
}
