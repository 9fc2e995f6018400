// Programs other than the program itself (native tests, benchmarks) have no
// embedded data resources: they serve find_data_resource from files.
#pragma once

// Reads the file that stands for data resource `number`; until a file is
// served for it, that resource is missing. False when the file cannot be read.
bool serve_resource_file(int number, const char *path);
