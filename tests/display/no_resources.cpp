// The native test programs have no embedded resources: every texture load
// fails, so the overlay draws no quads and the frame shows the 3D pass.
#include "resources/resource_data.h"

int find_data_resource(int, const unsigned char **bytes, uint32_t *size)
{
    *bytes = nullptr;
    *size = 0;
    return 0;
}
