// Natively there is no executable to hold the data resources: the test
// programs read the same files from the source tree.
#include "resources/resource_ids.h"
#include "tests/display/resource_files.h"

static const bool served = serve_resource_file(IDR_LOGO, OVERLAY_RESOURCES_DIR "/logo.dds") &&
                           serve_resource_file(IDR_FONT_STRIP, OVERLAY_RESOURCES_DIR "/font_strip.png");
