// The animated panel seen from outside, under Wine: its place in the main
// window, its pixels, its motion, its standstill under a modal loop, and
// the program's end. The tests share one run of the program and go in
// this order; the last one quits it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/resource_ids.h"
#include "tests/windows_driver/driver.h"

namespace {

struct Shot {
    int width = 0, height = 0;
    std::vector<unsigned char> bgra;
};

Shot shoot(HWND window)
{
    Shot s;
    s.bgra = driver::capture(window, &s.width, &s.height);
    return s;
}

bool is_background(const Shot &s, size_t pixel)
{
    const unsigned char *p = &s.bgra[pixel * 4];
    return p[0] == 42 && p[1] == 42 && p[2] == 42;
}

// Lit gear faces come out near white: the default normal, scaled with the
// pair, makes the lights strong.
bool is_bright(const Shot &s, size_t pixel)
{
    const unsigned char *p = &s.bgra[pixel * 4];
    return p[0] >= 200 && p[1] >= 200 && p[2] >= 200;
}

double share(const Shot &s, bool (*test)(const Shot &, size_t))
{
    size_t n = 0, total = (size_t)s.width * s.height;
    for (size_t i = 0; i < total; ++i)
        n += test(s, i);
    return total ? (double)n / total : 0.0;
}

class Panel : public ::testing::Test {
protected:
    static driver::App app;
    static HWND frame, display;

    static void SetUpTestSuite()
    {
        ASSERT_TRUE(driver::start_app(app));
        frame = GetDlgItem(app.main, IDC_FRAME);
        display = FindWindowExA(frame, NULL, "Cracktro", "Gyrodents");
        ASSERT_TRUE(driver::wait_drawn(display)) << "the panel drew nothing in a minute";
        driver::pause_ms(500);  // a few dozen frames
    }
    static void TearDownTestSuite() { driver::stop_app(app); }

    void SetUp() override
    {
        ASSERT_NE(frame, nullptr);
        ASSERT_NE(display, nullptr);
    }
};

driver::App Panel::app;
HWND Panel::frame;
HWND Panel::display;

TEST_F(Panel, FillsTheFramesClientArea)
{
    RECT outer, client, panel;
    ASSERT_TRUE(GetWindowRect(frame, &outer));
    ASSERT_TRUE(GetClientRect(frame, &client));
    ASSERT_TRUE(GetWindowRect(display, &panel));
    EXPECT_EQ(panel.right - panel.left, outer.right - outer.left - 2);
    EXPECT_EQ(panel.bottom - panel.top, outer.bottom - outer.top - 2);
    EXPECT_EQ(panel.right - panel.left, client.right);
    EXPECT_EQ(panel.bottom - panel.top, client.bottom);
    POINT origin{0, 0};
    ClientToScreen(frame, &origin);
    EXPECT_EQ(panel.left, origin.x);
    EXPECT_EQ(panel.top, origin.y);
    LONG style = GetWindowLongA(display, GWL_STYLE);
    EXPECT_TRUE(style & WS_CHILD);
    EXPECT_TRUE(style & WS_VISIBLE);
    std::printf("panel %ld x %ld\n", panel.right - panel.left, panel.bottom - panel.top);
}

// However the frames reach the screen, the program shows no window of its
// own besides the main window.
TEST_F(Panel, ShowsNoOtherTopLevelWindow)
{
    for (HWND w : driver::process_windows(app.process.dwProcessId)) {
        if (w != app.main) {
            EXPECT_FALSE(IsWindowVisible(w)) << driver::text_of(w);
        }
    }
}

// The screen shows the frame: the clear colour 42, 42, 42 around the gears,
// whose lit faces cover a good part of the panel (the logo is a dark chip,
// the scroller thin text).
TEST_F(Panel, ScreenShowsTheGearsOnTheBackground)
{
    Shot s = shoot(display);
    driver::save_png(display, driver::output_dir() + "\\panel.png");
    ASSERT_GT(s.width, 0);
    EXPECT_GT(share(s, is_background), 0.05) << "no clear colour on screen";
    EXPECT_GT(share(s, is_bright), 0.15) << "no lit gear on screen";
}

TEST_F(Panel, MovesFromOneSecondToTheNext)
{
    Shot first = shoot(display);
    driver::pause_ms(1000);
    Shot second = shoot(display);
    EXPECT_NE(first.bgra, second.bgra);
}

// A message box runs its own modal loop: no frame until it closes.
TEST_F(Panel, StandsStillWhileAMessageBoxIsOpen)
{
    // The main window refuses to close, with a message box.
    PostMessageA(app.main, WM_CLOSE, 0, 0);
    driver::MessageBoxSeen box;
    ASSERT_TRUE(driver::wait_message_box(app.process.dwProcessId, box, "Echec !"));
    driver::pause_ms(300);
    Shot first = shoot(display);
    driver::pause_ms(1000);
    Shot second = shoot(display);
    EXPECT_EQ(first.bgra, second.bgra);

    ASSERT_TRUE(driver::press_ok(box));
    // Wine takes a moment (about 2 s here) to hand the thread back after
    // the box; wait until the main window answers again.
    DWORD_PTR answer = 0;
    ASSERT_TRUE(SendMessageTimeoutA(app.main, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &answer));
    driver::pause_ms(300);
    Shot third = shoot(display);
    driver::pause_ms(500);
    Shot fourth = shoot(display);
    EXPECT_NE(third.bgra, fourth.bgra) << "the animation did not resume";
}

TEST_F(Panel, QuitterEndsTheProgramWithDead)
{
    driver::click(app.main, IDC_QUIT);
    EXPECT_EQ(driver::wait_exit(app), 57005u);
}

}  // namespace

namespace {

// Closing the panel itself ends the main loop too, with the same exit code.
TEST(PanelClose, CloseMessageToThePanelEndsTheProgramWithDead)
{
    driver::App app;
    ASSERT_TRUE(driver::start_app(app));
    HWND display = FindWindowExA(GetDlgItem(app.main, IDC_FRAME), NULL, "Cracktro", "Gyrodents");
    ASSERT_NE(display, nullptr);
    driver::pause_ms(500);
    PostMessageA(display, WM_CLOSE, 0, 0);
    EXPECT_EQ(driver::wait_exit(app), 57005u);
    driver::stop_app(app);
}

}  // namespace
