// The overlay's two textures, from the program's own data resources, read
// in place.
#include "display/overlay.h"

#include "resources/resource_data.h"
#include "display/scene_state.h"
#include "display/texture_loader.h"
#include "resources/resource_ids.h"

static uint32_t texture_from_resource(int number, unsigned flags)
{
    const unsigned char *bytes;
    uint32_t size;
    // A missing resource leaves no bytes, and the loader then gives 0.
    find_data_resource(number, &bytes, &size);
    return load_texture_from_memory(bytes, size, flags);
}

void load_overlay_textures(void)
{
    scene.font_texture = texture_from_resource(IDR_FONT_STRIP, TEXTURE_INVERT_Y | TEXTURE_DXT_TEXELS);
    scene.logo_texture = texture_from_resource(
        IDR_LOGO, TEXTURE_INVERT_Y | TEXTURE_DXT_TEXELS | TEXTURE_NTSC_SAFE_RGB);
}
