// "Générer !" in the page: the portable form procedure with the page's
// fields, message boxes and status line (through the script's steps).
#include <emscripten/emscripten.h>

#include "calc/design_form.h"
#include "display/scene_state.h"
#include "web/wasm/web_reply.h"

// The field's text as Windows-1252 in a fresh malloc'd block, or 0 when it
// is empty; -1 when no memory could be had (the page's hook, cores.js).
EM_JS(char *, js_field_text, (int field), { return Module.fieldText(field); });

static bool read_field(void *, int field, char **text)
{
    char *block = js_field_text(field);
    if (block == (char *)-1) {
        *text = nullptr;
        return false;
    }
    *text = block;
    return true;
}

static void show_warning(void *, const char *text)
{
    web_step(WEB_BOX_WARNING, 0, text, design_warning_title);
}

static void set_status(void *, const char *text)
{
    web_step(WEB_STATUS, 0, text, nullptr);
}

static void set_result(void *, int result, const char *text)
{
    web_step(WEB_RESULT, result, text, nullptr);
}

static void set_gears(void *, const DesignGears *gears)
{
    set_gear_display(gears->input_teeth, gears->output_teeth, gears->input_diameter,
                     gears->output_diameter, gears->centre_distance, gears->ratio);
    web_step(WEB_GEARS, 0, nullptr, nullptr);
}

// 1 when this run found a design, else 0: the page offers the drawing of
// found designs only.
extern "C" EMSCRIPTEN_KEEPALIVE int web_generate(void)
{
    DesignForm form = {read_field, show_warning, set_status, set_result, set_gears, nullptr};
    return generate_design_on_form(&form) ? 1 : 0;
}
