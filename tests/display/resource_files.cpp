/*
 * Serves data resources from files that are read into a process-wide map keyed by resource number,
 * for find_data_resource to hand out. The map is a function-local static that is built on first
 * use and owns the bytes. The pointers it hands out stay valid until the same number is served
 * again.
 */
#include "resource_files.h"

#include <cstdio>
#include <map>
#include <vector>

#include "resources/resource_data.h"

namespace {

std::map<int, std::vector<unsigned char>> &served_files()
{
    static std::map<int, std::vector<unsigned char>> files;
    return files;
}

}  // namespace

bool serve_resource_file(int number, const char *path)
{
    std::FILE *file = std::fopen(path, "rb");
    if (!file)
        return false;
    std::vector<unsigned char> bytes;
    unsigned char chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + n);
    std::fclose(file);
    served_files()[number] = bytes;
    return true;
}

int find_data_resource(int number, const unsigned char **bytes, uint32_t *size)
{
    auto found = served_files().find(number);
    // An empty file counts as a missing resource, just like a number that was never served.
    if (found == served_files().end() || found->second.empty()) {
        *bytes = nullptr;
        *size = 0;
        return 0;
    }
    *bytes = found->second.data();
    *size = (uint32_t)found->second.size();
    return 1;
}
