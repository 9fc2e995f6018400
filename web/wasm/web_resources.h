// The program's data files in the page: the script fetches them and hands
// their bytes over by resource number, as the Windows program finds them
// among its own resources.
#ifndef DENTOPLEX_WEB_RESOURCES_H
#define DENTOPLEX_WEB_RESOURCES_H

#include <cstdint>

// Nonzero, with the bytes (kept until the page ends), when the page gave
// resource `number`; otherwise *bytes is null and *size 0.
int find_web_resource(int number, const unsigned char **bytes, uint32_t *size);

#endif
