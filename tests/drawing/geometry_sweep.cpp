// Writes, for a table of gears and pairs, the bits of every number the
// drawing's geometry gives, a hash of each outline's coordinates, and the
// exact maths over a grid, to the file named on the command line. Built
// natively and for the target; a test compares the files bit for bit.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "calc/design_procedure.h"
#include "drawing/exact_maths.h"
#include "drawing/gear_outline.h"
#include "drawing/gear_pair.h"
#include "drawing/gear_tooth.h"

namespace {

// memcpy copies the double's bytes into an integer, so any difference in the last bit shows in the
// hex output.
uint64_t bits_of(double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

void put(FILE *out, const char *name, double value)
{
    // Zero-padded 16-digit hex fields; the cast matches %llx whatever width uint64_t has on the
    // platform.
    std::fprintf(out, " %s=%016llx", name, (unsigned long long)bits_of(value));
}

// FNV-1a over the coordinates' bits.
uint64_t outline_hash(const GearOutline *o)
{
    // The standard 64-bit FNV-1a offset basis; 575 multiplies by the 64-bit FNV prime after each
    // byte.
    uint64_t hash = 1469598103934665603ull;
    for (int i = 0; i < o->count; i++)
        for (double v : {o->x[i], o->y[i]}) {
            // Bytes are taken by shifting, least significant first, so the hash depends on the
            // value's bits and not on the host's byte order.
            uint64_t b = bits_of(v);
            for (int k = 0; k < 8; k++) {
                hash ^= (b >> (8 * k)) & 0xff;
                hash *= 1099511628211ull;
            }
        }
    return hash;
}

// Gears from 13 to 3000 teeth, modules 0.5 to 50, and angles from 0 and 1e-4 up to 36 degrees, the
// pointed-rack range.
const struct {
    int teeth;
    double module, degrees;
} gears[] = {
    {15, 3, 20}, {36, 3, 20}, {13, 0.5, 20}, {17, 1.25, 20}, {40, 50, 20}, {200, 2.75, 20}, {3000, 0.7, 14.5},
    {30, 1, 14.5}, {18, 4, 25}, {13, 2, 33}, {13, 2, 36}, {13, 1, 0}, {13, 1, 1e-4}, {21, 5.5, 22.5},
};

// The fourth design repeats the default at 0 degrees.
const char *const designs[][design_input_count] = {
    {"2.4", "76.5", "3", "1500", "20", "300", "2"},
    {"3", "104", "0.5", "2800", "14.5", "250", "1.5"},
    {"1.5", "50", "1", "1000", "22.5", "300", "2"},
    {"2.4", "76.5", "3", "1500", "0", "300", "2"},
};

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: geometry_sweep OUTPUT\n");
        return 2;
    }
    FILE *out = std::fopen(argv[1], "wb");
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    // Gives 4001 points with x from -14.62 to 14.62 (2000 × 0.00731). x / 14.62 then covers [-1,
    // 1] for asin and acos, x × 1e3 covers ±14620 for cbrt, and tan is taken across several of its
    // poles.
    for (int k = -2000; k <= 2000; k++) {
        double x = k * 0.00731;
        std::fprintf(out, "maths %d", k);
        put(out, "sin", exact_sin(x));
        put(out, "cos", exact_cos(x));
        put(out, "tan", exact_tan(x));
        put(out, "atan", exact_atan(x));
        put(out, "asin", exact_asin(x / 14.62));
        put(out, "acos", exact_acos(x / 14.62));
        put(out, "cbrt", exact_cbrt(x * 1e3));
        std::fprintf(out, "\n");
    }
    for (const auto &c : gears) {
        GearBlank g;
        describe_gear(c.teeth, c.module, c.degrees, &g);
        // Each gear line holds the undercut flag and the bits of its radii and fillet angle, then
        // its outline's point count and hash.
        std::fprintf(out, "gear %d %g %g undercut=%d", c.teeth, c.module, c.degrees, g.undercut);
        put(out, "rb", g.base_radius);
        put(out, "rf", g.root_radius);
        put(out, "rho", g.fillet_radius);
        put(out, "start", g.involute_start_radius);
        put(out, "top", g.flank_top_radius);
        put(out, "psi", g.fillet_top_angle);
        GearOutline o;
        // Tracing uses the drawing's own outline_tolerance, so the hash covers the outline as
        // drawn; a failure is reported as lack of memory.
        if (!trace_gear_outline(&g, outline_tolerance, &o)) {
            std::fprintf(stderr, "no memory for %d teeth\n", c.teeth);
            return 1;
        }
        std::fprintf(out, " points=%d hash=%016llx\n", o.count, (unsigned long long)outline_hash(&o));
        free_gear_outline(&o);
    }
    for (const auto &texts : designs) {
        DesignRun run;
        run_design(texts, &run);
        // A design not found ends the run with status 1 and a message naming its first two texts.
        if (run.outcome != design_found) {
            std::fprintf(stderr, "design %s %s not found\n", texts[0], texts[1]);
            return 1;
        }
        GearPair pair;
        describe_pair(&run, &pair);
        // A pair line is labelled by ratio, centre distance and angle; each shaft adds its torque,
        // bore and capped flag.
        std::fprintf(out, "pair %s %s %s", texts[0], texts[1], texts[4]);
        put(out, "a", pair.centre_distance);
        put(out, "turn", pair.turn[1]);
        put(out, "ratio", pair.contact_ratio);
        for (int k = 0; k < 2; k++) {
            put(out, "torque", pair.torque[k]);
            put(out, "bore", pair.bore[k]);
            std::fprintf(out, " capped=%d", pair.bore_capped[k]);
        }
        std::fprintf(out, "\n");
    }
    // fclose's result sets the exit status, since buffered writes can fail only when flushed.
    return std::fclose(out) == 0 ? 0 : 1;
}
