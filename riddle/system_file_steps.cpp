// The whole-file write's steps on this platform: Win32 and the C runtime's
// low-level calls on Windows, POSIX elsewhere (native and WebAssembly).
#include "riddle/whole_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <windows.h>
#include <io.h>
#else
#include <time.h>
#include <unistd.h>
#endif

#ifdef _WIN32
static FILE *create_new_file(const char *name)
{
    int fd = _open(name, _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0)
        return NULL;
    FILE *file = _fdopen(fd, "wb");
    if (!file) {
        _close(fd);
        remove(name);
    }
    return file;
}

static int commit_file(FILE *file)
{
    return fflush(file) == 0 && _commit(_fileno(file)) == 0 ? 0 : -1;
}

// A read-only file is not to be written; Windows refuses to replace one,
// Wine would replace it, so it is checked here.
static int replace_file(const char *temp_path, const char *path)
{
    DWORD attributes = GetFileAttributesA(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        return 0;
    return MoveFileExA(temp_path, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

// The performance counter ticks far faster than a person awards.
static uint64_t changing_number(void)
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return (uint64_t)now.QuadPart;
}
#else
static FILE *create_new_file(const char *name)
{
    int fd = open(name, O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd < 0)
        return NULL;
    FILE *file = fdopen(fd, "wb");
    if (!file) {
        close(fd);
        remove(name);
    }
    return file;
}

static int commit_file(FILE *file)
{
    return fflush(file) == 0 && fsync(fileno(file)) == 0 ? 0 : -1;
}

static int replace_file(const char *temp_path, const char *path)
{
    return rename(temp_path, path) == 0;
}

static uint64_t changing_number(void)
{
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return ((uint64_t)now.tv_sec * 1000000000u + (uint64_t)now.tv_nsec) ^ (uint64_t)getpid() << 40;
}
#endif

// Mixes a fast clock and a count of the calls, so that two runs, or two
// awards of one run, start their search at different names.
static uint32_t fresh_number(void)
{
    static uint32_t calls;
    uint64_t x = changing_number() ^ (uint64_t)++calls << 48;
    x = (x ^ (x >> 30)) * UINT64_C(0xBF58476D1CE4E5B9);
    x = (x ^ (x >> 27)) * UINT64_C(0x94D049BB133111EB);
    return (uint32_t)(x ^ (x >> 31));
}

extern const WholeFileSteps system_file_steps = {
    create_new_file, commit_file, fclose, replace_file, remove, fresh_number,
};
