/*
 * Fills a TitleBlock with French lines: the typed inputs, the module and tooth counts, each gear's
 * diameters, then face width, contact ratio, bores and the basis of the profile. Each line is
 * built by a LineWriter that appends pieces into one fixed-size slot and truncates rather than
 * overruns. `new_line` hands out the slots in order. Typed values go through the calculator's
 * `write_number` and computed ones through `write_fixed`, both with a decimal comma.
 */
#include "drawing/title_block.h"

#include <cstring>

#include "calc/number_text.h"
#include "drawing/sheet_text.h"

// The main window's labels of the seven inputs (resources/dentoplex.rc),
// then those of the module and the counts; a test holds them to the window's.
static const char *const input_labels[design_input_count] = {
    "Rapport de réduction :",
    "Entraxe (mm):",
    "Puissance transmise (kW):",
    "Vitesse d'entrée (tr/min):",
    "Angle de pression (°):",
    "Résistance élastique (Mpa):",
    "Coefficient de sécurité :",
};
static const char module_label[] = "Module :";
static const char *const teeth_labels[2] = {"Nombre de dents entrée :", "Nombre de dents sortie :"};
static const char *const gear_names[2] = {"Pignon (entrée)", "Roue (sortie)"};
static const char *const bore_names[2] = {"pignon", "roue"};

// Decimals of the values the block gives.
static const int diameter_decimals = 3;
static const int ratio_decimals = 2;
static const int torque_decimals = 1;

// Appends pieces to one line, cut short rather than overrun.
struct LineWriter {
    char *text;
    size_t length;
};

static void put(LineWriter *writer, const char *piece)
{
    // One byte is kept for the terminator, so the writer's length must not exceed `title_line_size
    // - 1`. At length 90, a 12-byte piece keeps only 5 bytes and the line ends at 95 characters.
    size_t room = title_line_size - 1 - writer->length;
    size_t length = std::strlen(piece);
    if (length > room)
        length = room;
    std::memcpy(writer->text + writer->length, piece, length);
    writer->length += length;
    // The terminator is rewritten after every piece, so the line is a complete string at each
    // step.
    writer->text[writer->length] = '\0';
}

static void put_fixed(LineWriter *writer, double value, int decimals)
{
    char text[fixed_text_size];
    write_fixed(value, decimals, ',', text);
    put(writer, text);
}

// As the calculator writes the number, with a decimal comma.
static void put_number(LineWriter *writer, double value)
{
    char text[number_text_size];
    write_number(value, text);
    // `write_number` uses a point, and every point in its text is turned into a comma.
    for (char *at = text; *at; at++)
        if (*at == '.')
            *at = ',';
    put(writer, text);
}

static LineWriter new_line(TitleBlock *block)
{
    // Each call clears slot `count` and advances `count`, so `count` ends as the number of lines
    // written. This function writes 23 lines, fewer than `title_line_limit`.
    LineWriter writer = {block->line[block->count], 0};
    writer.text[0] = '\0';
    if (block->count < title_line_limit - 1)
        block->count++;
    return writer;
}

void write_title_block(const DesignRun *run, const GearPair *pair, TitleBlock *block)
{
    // Zeroing the block sets `count` to 0 and leaves every unused line an empty string.
    std::memset(block, 0, sizeof *block);
    LineWriter heading = {block->heading, 0};
    put(&heading, "Darezazedi Dentoplex - Plan des engrenages");

    for (int field = 0; field < design_input_count; field++) {
        LineWriter line = new_line(block);
        put(&line, input_labels[field]);
        put(&line, " ");
        // `run->inputs` is indexed in the same order as `input_labels`.
        put_number(&line, run->inputs[field]);
    }
    LineWriter line = new_line(block);
    put(&line, module_label);
    put(&line, " ");
    put_number(&line, run->module);
    float counts[2] = {run->input_teeth, run->output_teeth};
    for (int k = 0; k < 2; k++) {
        line = new_line(block);
        put(&line, teeth_labels[k]);
        put(&line, " ");
        put_number(&line, counts[k]);
    }

    for (int k = 0; k < 2; k++) {
        const GearBlank *gear = &pair->gear[k];
        line = new_line(block);
        put(&line, gear_names[k]);
        // The undercut flag comes from the gear's own GearBlank.
        put(&line, gear->undercut ? ", avec sous-coupe :" : " :");
        line = new_line(block);
        put(&line, "  diamètres primitif ");
        // Radii are doubled to diameters with three decimals, and trailing zeros are dropped: a
        // pitch radius of 20 is written "40", and 20.0625 is written "40,125".
        put_fixed(&line, 2 * gear->pitch_radius, diameter_decimals);
        put(&line, ", de tête ");
        put_fixed(&line, 2 * gear->tip_radius, diameter_decimals);
        put(&line, ", de pied ");
        put_fixed(&line, 2 * gear->root_radius, diameter_decimals);
        put(&line, ", de base ");
        put_fixed(&line, 2 * gear->base_radius, diameter_decimals);
    }
    line = new_line(block);
    put(&line, "Largeur de denture b = 16 m = ");
    put_fixed(&line, pair->face_width, diameter_decimals);
    line = new_line(block);
    put(&line, "Rapport de conduite apparent : ");
    put_fixed(&line, pair->contact_ratio, ratio_decimals);

    line = new_line(block);
    put(&line, "Alésages, arbres en torsion, Re/(2 s) = ");
    put_fixed(&line, pair->allowable_shear, diameter_decimals);
    put(&line, " MPa :");
    for (int k = 0; k < 2; k++) {
        line = new_line(block);
        put(&line, "  alésage ");
        put(&line, bore_names[k]);
        put(&line, " ");
        // With zero decimals, the bore is rounded half away from zero to whole millimetres: 24.5
        // is written "25".
        put_fixed(&line, pair->bore[k], 0);
        put(&line, " (couple ");
        put_fixed(&line, pair->torque[k], torque_decimals);
        put(&line, " N·m)");
        if (pair->bore_capped[k])
            put(&line, ", limité à 0,6 × diamètre de pied");
    }

    line = new_line(block);
    put(&line, "Profil : crémaillère de référence normalisée, sans déport,");
    line = new_line(block);
    put(&line, "  saillie m, creux 1,25 m, rayon de pied ");
    // Gear 0's rounding radius is divided by the module to give it as a multiple of m: 0.38 mm at
    // module 1 reads "0,38".
    put_fixed(&line, pair->gear[0].fillet_radius / pair->gear[0].module, diameter_decimals);
    put(&line, " m,");
    line = new_line(block);
    put(&line, "  épaisseur nominale pi·m/2 au primitif, sans jeu de fonctionnement");
    line = new_line(block);
    put(&line, "Cotes en millimètres - Échelle 1:1");
}
