#include "web/wasm/web_reply.h"

#include <emscripten/emscripten.h>

// Module.step is the page's hook (cores.js); it reads the texts itself.
EM_JS(void, js_step, (int kind, int index, const char *text, const char *caption), {
    Module.step(kind, index, text, caption);
});

void web_step(int kind, int index, const char *text, const char *caption)
{
    js_step(kind, index, text, caption);
}
