// stb_image's implementation for the asset tests (PNG reading only).
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>
