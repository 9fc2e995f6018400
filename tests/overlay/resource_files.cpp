// Natively there is no executable to hold the data resources: the test
// programs read the same files from the source tree.
#include "app/resource_data.h"

#include "image_fixtures.h"
#include "resources/resource_ids.h"

int find_data_resource(int number, const unsigned char **bytes, uint32_t *size)
{
    static const Bytes logo = read_resource_file("logo.dds");
    static const Bytes font = read_resource_file("font_strip.png");
    const Bytes *found = number == IDR_LOGO ? &logo : number == IDR_FONT_STRIP ? &font : nullptr;
    if (!found || found->empty()) {
        *bytes = nullptr;
        *size = 0;
        return 0;
    }
    *bytes = found->data();
    *size = (uint32_t)found->size();
    return 1;
}
