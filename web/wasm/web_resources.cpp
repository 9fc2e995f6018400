#include "web/wasm/web_resources.h"

#include <emscripten/emscripten.h>

#include <cstdlib>

#include "resources/resource_ids.h"

struct WebResource {
    int number;
    unsigned char *bytes;
    uint32_t size;
};

static WebResource resources[] = {{IDR_LOGO, nullptr, 0}, {IDR_FONT_STRIP, nullptr, 0}, {IDR_MUSIC, nullptr, 0}};

int find_web_resource(int number, const unsigned char **bytes, uint32_t *size)
{
    *bytes = nullptr;
    *size = 0;
    for (const WebResource &r : resources)
        if (r.number == number && r.bytes) {
            *bytes = r.bytes;
            *size = r.size;
            return 1;
        }
    return 0;
}

// A block for resource `number`, `size` bytes, for the script to fill; null
// for a number the program does not know or when memory ran short.
extern "C" EMSCRIPTEN_KEEPALIVE unsigned char *web_resource_block(int number, uint32_t size)
{
    for (WebResource &r : resources)
        if (r.number == number) {
            free(r.bytes);
            r.bytes = (unsigned char *)malloc(size ? size : 1);
            r.size = r.bytes ? size : 0;
            return r.bytes;
        }
    return nullptr;
}
