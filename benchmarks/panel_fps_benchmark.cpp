// Frames per second of the real panel code under Wine (or Windows): a
// window with a picture frame like the main window's, the display window,
// its context and the main loop's pump-and-draw, for a number of seconds.
//   panel_fps_benchmark [SECONDS] [LOGO.dds FONT.png]
// Prints the frame rate, the spread of frame intervals and the process's
// CPU use, also per frame: a busy machine drops frames, and the CPU a frame
// costs says what the panel would cost at 60 frames a second. Not a test: its figures depend on the machine.
#include <windows.h>
#include <mmsystem.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "display/display_window.h"
#include "display/scene.h"
#include "resources/resource_ids.h"
#include "tests/display/resource_files.h"

static double seconds_of(const FILETIME &t)
{
    return (((unsigned long long)t.dwHighDateTime << 32) | t.dwLowDateTime) / 1e7;
}

static double cpu_seconds(void)
{
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    return seconds_of(kernel) + seconds_of(user);
}

int main(int argc, char **argv)
{
    double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    if (argc > 3) {
        // A file that cannot be read leaves its texture out, as a failed load does.
        serve_resource_file(IDR_LOGO, argv[2]);
        serve_resource_file(IDR_FONT_STRIP, argv[3]);
    }
    timeBeginPeriod(1);
    HINSTANCE instance = GetModuleHandleA(NULL);
    WNDCLASSA host_class = {};
    host_class.lpfnWndProc = DefWindowProcA;
    host_class.hInstance = instance;
    host_class.hbrBackground = (HBRUSH)GetStockObject(LTGRAY_BRUSH);
    host_class.lpszClassName = "PanelBenchmark";
    RegisterClassA(&host_class);
    HWND host = CreateWindowExA(0, "PanelBenchmark", "panel benchmark", WS_POPUP | WS_VISIBLE, 100, 100,
                                400, 200, NULL, NULL, instance, NULL);
    // The main window's frame measures 380 x 169 outside.
    HWND frame = CreateWindowExA(WS_EX_STATICEDGE, "Static", "", WS_CHILD | WS_VISIBLE, 10, 10, 380, 169,
                                 host, NULL, instance, NULL);
    create_display_window(instance, frame);
    HWND display = FindWindowExA(frame, NULL, "Cracktro", "Gyrodents");
    HDC device_context = NULL;
    HGLRC rendering_context = NULL;
    create_gl_context(display, &device_context, &rendering_context);
    init_scene();

    LARGE_INTEGER frequency, start, before, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    before = start;
    double cpu_start = cpu_seconds();
    std::vector<double> intervals;
    for (;;) {
        MSG message;
        while (PeekMessageA(&message, NULL, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        render_frame(device_context);
        QueryPerformanceCounter(&now);
        intervals.push_back((now.QuadPart - before.QuadPart) * 1000.0 / frequency.QuadPart);
        before = now;
        if ((now.QuadPart - start.QuadPart) >= seconds * frequency.QuadPart)
            break;
    }
    double wall = (now.QuadPart - start.QuadPart) / (double)frequency.QuadPart;
    double cpu = cpu_seconds() - cpu_start;
    destroy_gl_context(display, device_context, rendering_context);
    timeEndPeriod(1);

    std::vector<double> sorted = intervals;
    std::sort(sorted.begin(), sorted.end());
    std::printf("%zu frames in %.2f s: %.2f frames a second\n", intervals.size(), wall, intervals.size() / wall);
    std::printf("frame interval ms: median %.2f  p1 %.2f  p99 %.2f  max %.2f\n", sorted[sorted.size() / 2],
                sorted[sorted.size() / 100], sorted[sorted.size() * 99 / 100], sorted.back());
    std::printf("process CPU: %.2f s, %.1f %% of one core, %.3f ms a frame (%.1f %% at 60 frames a second)\n",
                cpu, 100.0 * cpu / wall, 1000.0 * cpu / intervals.size(), 6.0 * cpu / intervals.size() * 1000.0);
    return 0;
}
