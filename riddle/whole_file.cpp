// The temporary file beside the target, written, committed, then moved in
// its place.
#include "riddle/whole_file.h"

#include <errno.h>
#include <stdlib.h>
#include <string.h>

// Taken names are stepped over: a crash can leave a temporary file behind,
// and another program may have its own "x.tmp" there.
static const int temp_name_attempts = 10000;

// Creates a file beside path that did not exist before, named
// "<path>.<8 hex digits>.tmp", open for writing; *temp_path is malloc'd.
static FILE *open_temp_beside(const WholeFileSteps *steps, const char *path, char **temp_path)
{
    size_t room = strlen(path) + 16;
    char *name = (char *)malloc(room);
    if (!name)
        return NULL;
    uint32_t number = steps->fresh_number();
    for (int attempt = 0; attempt < temp_name_attempts; attempt++) {
        snprintf(name, room, "%s.%08lx.tmp", path, (unsigned long)number);
        errno = 0;
        FILE *file = steps->create_new(name);
        if (file) {
            *temp_path = name;
            return file;
        }
        if (errno != EEXIST)
            break;
        // An odd step visits every 32-bit number before any comes back.
        number += UINT32_C(0x9E3779B9);
    }
    free(name);
    return NULL;
}

WholeFileOutcome write_whole_file(const WholeFileSteps *steps, const char *path,
                                  int (*write_contents)(FILE *file, const void *contents), const void *contents)
{
    char *temp_path = NULL;
    FILE *file = open_temp_beside(steps, path, &temp_path);
    if (!file)
        return WHOLE_FILE_CANNOT_WRITE;
    int failed = write_contents(file, contents) != 0;
    // On the disk before it takes the old file's place, or a power cut could
    // leave an empty file under the old name.
    if (!failed && steps->commit(file) != 0)
        failed = 1;
    if (steps->close(file) != 0)
        failed = 1;
    WholeFileOutcome outcome = WHOLE_FILE_WRITTEN;
    if (failed)
        outcome = WHOLE_FILE_WRITE_FAILED;
    else if (!steps->replace(temp_path, path))
        outcome = WHOLE_FILE_CANNOT_WRITE;
    // Should the removal fail too, the file keeps its former bytes and a
    // later write steps over what is left.
    if (outcome != WHOLE_FILE_WRITTEN)
        steps->remove(temp_path);
    free(temp_path);
    return outcome;
}
