/*
 * Finds a numbered "RC_DATA" resource in the program's own module and points the caller at its
 * bytes in place, with their size, or at null and zero.
 */
#include "resources/resource_data.h"

#include <windows.h>

int find_data_resource(int number, const unsigned char **bytes, uint32_t *size)
{
    *bytes = 0;
    *size = 0;
    HRSRC found = FindResourceA(NULL, MAKEINTRESOURCEA(number), "RC_DATA");
    if (!found)
        return 0;
    HGLOBAL loaded = LoadResource(NULL, found);
    const void *locked = loaded ? LockResource(loaded) : 0;
    if (!locked)
        return 0;
    *bytes = (const unsigned char *)locked;
    *size = SizeofResource(NULL, found);
    return 1;
}
