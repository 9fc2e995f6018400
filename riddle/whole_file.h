// Putting new contents under a file's name whole: they go to a new
// temporary file beside it, reach the disk, and only then take its place,
// so that the name holds the former bytes or the new ones, never a part.
// Portable; used by the score file and the gear drawing.
#ifndef DENTOPLEX_WHOLE_FILE_H
#define DENTOPLEX_WHOLE_FILE_H

#include <stdint.h>
#include <stdio.h>

// The file operations of the write, in the order it uses them. The
// program always uses system_file_steps; tests put failing or
// process-ending procedures in their place to prove that no step can leave
// anything but the former or the new contents under the file's name.
struct WholeFileSteps {
    // Creates name, which must not exist yet, open to write bytes ("wb");
    // null with errno set otherwise (EEXIST when the name is taken). The
    // writes and the flush go through the FILE it gives.
    FILE *(*create_new)(const char *name);
    // Puts what was written on the disk; 0 on success.
    int (*commit)(FILE *file);
    // Closes the file as fclose does; 0 on success.
    int (*close)(FILE *file);
    // Puts the fully written temp_path in the place of path, replacing what
    // is there (never a read-only file); nonzero on success.
    int (*replace)(const char *temp_path, const char *path);
    // Removes a file; 0 on success.
    int (*remove)(const char *name);
    // A number that differs from run to run, to start the search for a
    // free temporary name where no earlier run is likely to have left one.
    uint32_t (*fresh_number)(void);
};

// This platform's own operations.
extern const WholeFileSteps system_file_steps;

enum WholeFileOutcome {
    WHOLE_FILE_WRITTEN,
    WHOLE_FILE_CANNOT_WRITE,  // nothing could be written beside it or put in place
    WHOLE_FILE_WRITE_FAILED   // the new contents could not be written whole
};

// Writes the contents with write_contents (0 on success) to a temporary
// file beside path, "<path>.<8 hex digits>.tmp", stepping over names that
// are taken, and puts it in path's place. On failure the temporary file
// is removed and path keeps what it held.
WholeFileOutcome write_whole_file(const WholeFileSteps *steps, const char *path,
                                  int (*write_contents)(FILE *file, const void *contents), const void *contents);

#endif
