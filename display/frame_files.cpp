/*
 * Saves the first FRAME_FILE_COUNT frames of a run as BMP files by reading the back buffer of the
 * current OpenGL context, with context.txt written before the first frame. A single static
 * FrameFiles record counts the frames written. It also holds a pixel buffer, allocated at the
 * first call and freed after the last frame. Every file goes through write_whole_file, which
 * writes to one fixed temporary name and then renames that over the target.
 */
#include "display/frame_files.h"

#include <windows.h>
#include <GL/gl.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "display/scene_state.h"

#ifndef GL_BGRA_EXT
#define GL_BGRA_EXT 0x80E1
#endif

struct FrameFiles {
    // Once this reaches FRAME_FILE_COUNT, later calls return at once.
    int written;
    unsigned char *pixels;  // one frame, bottom-up BGRA rows
};

static FrameFiles frame_files;

// Written under a temporary name and renamed, so that a reader never sees
// half a file under the final name.
static bool write_whole_file(const char *name, const void *first, DWORD first_size,
                             const void *second, DWORD second_size)
{
    const char *temporary = "frame-files.tmp";
    HANDLE file = CreateFileA(temporary, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD done = 0;
    bool ok = WriteFile(file, first, first_size, &done, NULL) && done == first_size;
    if (ok && second_size)
        ok = WriteFile(file, second, second_size, &done, NULL) && done == second_size;
    CloseHandle(file);
    // The handle is closed before the rename because the file was opened with no sharing and
    // cannot be moved while it is open.
    return ok && MoveFileExA(temporary, name, MOVEFILE_REPLACE_EXISTING);
}

static void write_context_file(void)
{
    char window_class[64] = "";
    HWND window = WindowFromDC(wglGetCurrentDC());
    if (window)
        GetClassNameA(window, window_class, sizeof window_class);
    const char *renderer = (const char *)glGetString(GL_RENDERER);
    char text[256];
    // A renderer name too long for the buffer gives a length of 256 or more, and then no file is
    // written.
    int length = snprintf(text, sizeof text, "%s\r\n%s\r\n", window_class, renderer ? renderer : "");
    if (length > 0 && length < (int)sizeof text)
        write_whole_file("context.txt", text, (DWORD)length, NULL, 0);
}

void write_frame_file(void)
{
    if (frame_files.written >= FRAME_FILE_COUNT)
        return;
    int width = scene.panel_width, height = scene.panel_height;
    DWORD size = (DWORD)width * (DWORD)height * 4;
    // The buffer is allocated on the first call at that moment's panel size and kept until the
    // last frame.
    if (!frame_files.pixels)
        frame_files.pixels = (unsigned char *)malloc(size);
    if (!frame_files.pixels)
        return;
    glReadBuffer(GL_BACK);
    // Four-byte pixels make every row a multiple of 4 bytes, so rows pack at width * 4 bytes with
    // no padding, matching biSizeImage.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_BGRA_EXT, GL_UNSIGNED_BYTE, frame_files.pixels);

    if (frame_files.written == 0)
        write_context_file();

    // Both headers are packed into one 14 + 40 = 54-byte array, which is also bfOffBits, so the
    // file goes out in two writes: headers, then pixels.
    unsigned char header[sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)] = {};
    BITMAPFILEHEADER file_header = {};
    file_header.bfType = 0x4D42;  // "BM"
    file_header.bfOffBits = sizeof header;
    file_header.bfSize = sizeof header + size;
    BITMAPINFOHEADER info = {};
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;  // positive: bottom-up, as GL reads
    info.biPlanes = 1;
    info.biBitCount = 32;
    info.biCompression = BI_RGB;
    info.biSizeImage = size;
    memcpy(header, &file_header, sizeof file_header);
    memcpy(header + sizeof file_header, &info, sizeof info);

    char name[32];
    // Files are numbered from 1, so the first call writes frame-1.bmp.
    snprintf(name, sizeof name, "frame-%d.bmp", frame_files.written + 1);
    write_whole_file(name, header, sizeof header, frame_files.pixels, size);
    // A frame is counted even when its file failed to write.
    if (++frame_files.written == FRAME_FILE_COUNT) {
        free(frame_files.pixels);
        frame_files.pixels = NULL;
    }
}
