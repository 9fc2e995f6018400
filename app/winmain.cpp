// Start-up, the main loop and shutdown: the whole life of the process.
#include <windows.h>
#include <mmsystem.h>

#include "app/main_window.h"
#include "music/music_player.h"
#include "resources/resource_data.h"
#include "display/display_window.h"
#include "display/scene.h"
#include "display/scene_state.h"
#include "resources/resource_ids.h"
#include "riddle/key_stream.h"

// The process always ends with this code (0xDEAD).
static const int exit_code = 57005;

// The module, and the panel's beat on its instrument 3 (any note), before
// the first note plays.
static void start_music(void)
{
    const unsigned char *bytes;
    uint32_t size;
    int found = find_data_resource(IDR_MUSIC, &bytes, &size);
    music_open_output(44100);
    if (found && music_load(bytes, size, MUSIC_LOOP)) {
        music_set_sync(MUSIC_SYNC_INSTRUMENT, 0xFFFF0003, beat_sync, 0);
        music_play();
    }
}

// Empties the queue, the main window's dialog manager first; notes a quit
// message and goes on with whatever came after it.
static void pump_messages(bool *quit)
{
    MSG message;
    while (PeekMessageA(&message, NULL, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            *quit = true;
            continue;
        }
        if (!IsDialogMessageA(main_window, &message)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    key_stream_reset();

    main_window = CreateDialogParamA(instance, MAKEINTRESOURCEA(IDD_MAIN), NULL, main_dialog_proc, 0);
    if (!main_window) {
        // Without its window nothing could ever end the program: say so and go.
        MessageBoxA(NULL, "Impossible de créer la fenêtre principale.", "Darezazedi Dentoplex",
                    MB_ICONERROR | MB_SETFOREGROUND);
        return exit_code;
    }

    // The window is on the screen, painted, before what it does not need to
    // show, so the form answers at once: the panel's context and textures
    // (the panel shows its black background until its first frame), then
    // the music, once the first frame is up.
    bool quit = false;
    pump_messages(&quit);

    HWND frame = GetDlgItem(main_window, IDC_FRAME);
    HWND display = FindWindowExA(frame, NULL, "Cracktro", "Gyrodents");
    HDC device_context = NULL;
    HGLRC rendering_context = NULL;
    create_gl_context(display, &device_context, &rendering_context);
    init_scene();
    // The frames' Sleep(16 - elapsed) must mean milliseconds, not 15.6 ms
    // ticks. Asked for here, as wave-out's DLL it loads is not needed
    // before the window shows.
    timeBeginPeriod(1);

    for (bool first = true; !quit; first = false) {
        pump_messages(&quit);
        render_frame(device_context);
        if (first)
            start_music();
    }

    music_free();
    destroy_gl_context(display, device_context, rendering_context);
    timeEndPeriod(1);
    return exit_code;
}
