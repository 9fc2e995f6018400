#include "web/wasm/web_reply.h"

#include <emscripten/emscripten.h>

// Module.steps is the script's list; it decodes the texts itself.
EM_JS(void, js_step, (int kind, int index, const char *text, const char *caption), {
    Module.steps.push({kind: kind, index: index, text: Module.cp1252(text), caption: Module.cp1252(caption)});
});

void web_step(int kind, int index, const char *text, const char *caption)
{
    js_step(kind, index, text, caption);
}
