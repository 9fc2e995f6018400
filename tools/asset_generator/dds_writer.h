// DXT1 with one-bit alpha, in a DDS file of one level.
#pragma once
#include "tools/asset_generator/file_writers.h"

// Texels with alpha below 128 become DXT1's transparent black.
Bytes write_dxt1_dds(const Picture &picture);

// What a DXT1 decoder makes of the file's blocks (for the contact sheet).
Picture read_dxt1_dds(const Bytes &file);
