// Takes the README's screenshot: starts the program, designs the default
// pair, lets the panel run a moment and saves the main window as a PNG.
// Usage (under Wine, on an X display): take_screenshot.exe <png path>
#include <cstdio>
#include <string>

#include "resource_ids.h"
#include "tests/windows_driver/driver.h"

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: take_screenshot <png path>\n");
        return 2;
    }
    driver::App app;
    if (!driver::start_app(app)) {
        std::fprintf(stderr, "the program did not start\n");
        return 1;
    }
    const struct {
        int control;
        const char *text;
    } inputs[] = {
        {IDC_RATIO, "2.4"}, {IDC_CENTRE_DISTANCE, "76.5"}, {IDC_POWER, "3"}, {IDC_INPUT_SPEED, "1500"},
        {IDC_PRESSURE_ANGLE, "20"}, {IDC_ELASTIC_LIMIT, "300"}, {IDC_SAFETY_FACTOR, "2"},
    };
    for (const auto &input : inputs)
        driver::set_item_text(app.main, input.control, input.text);
    driver::click(app.main, IDC_GENERATE);
    driver::pause_ms(2500);
    bool saved = driver::save_png(app.main, argv[1]);
    driver::click(app.main, IDC_QUIT);
    DWORD code = driver::wait_exit(app);
    driver::stop_app(app);
    std::printf("screenshot %s, program ended with %lu\n", saved ? "saved" : "NOT saved", code);
    return saved ? 0 : 1;
}
