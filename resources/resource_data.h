// The program's data resources (type name "RC_DATA"), read in place.
#ifndef DENTOPLEX_RESOURCE_DATA_H
#define DENTOPLEX_RESOURCE_DATA_H

#include <cstdint>

// Finds data resource `number` of the program's own module; on success
// points *bytes at its locked bytes (never copied or released) and returns
// nonzero. On failure *bytes is null and *size 0.
int find_data_resource(int number, const unsigned char **bytes, uint32_t *size);

#endif
