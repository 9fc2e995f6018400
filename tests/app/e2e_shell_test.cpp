// The shell driven as a person would: the main window, its refusals, the
// credits dialog and the way out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resource_ids.h"
#include "tests/windows_driver/driver.h"

namespace {

using driver::App;
using driver::MessageBoxSeen;

const char credits_caption[] = "Votez ZUZ KX737 !!!";

// Each test gets a fresh program: SetUp starts it and fails the test if the main window never
// appears, and TearDown stops it, so a test that quits the program or leaves a box open hands
// nothing on to the next test.
class Shell : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(driver::start_app(app)) << "main window did not appear"; }
    void TearDown() override { driver::stop_app(app); }
    DWORD pid() const { return app.process.dwProcessId; }

    // Clicks the credits button and waits up to five seconds for a dialog-class window with the
    // credits caption; the two-dialogs test passes the first dialog in already so that the wait
    // finds the second one.
    HWND open_credits(const std::vector<HWND> &already = {})
    {
        driver::click(app.main, IDC_HEROES);
        return driver::wait_window(pid(), credits_caption, "#32770", 5000, already);
    }
    // The ASSERT only returns from this helper, so the calling test goes on after a missing box;
    // pressing OK lets the program's thread, held in the box, go on to its next step.
    void expect_box(const std::string &caption, const std::string &text)
    {
        MessageBoxSeen box;
        ASSERT_TRUE(driver::wait_message_box(pid(), box, caption, 5000)) << caption;
        EXPECT_EQ(box.text, text);
        EXPECT_TRUE(driver::press_ok(box));
    }
    // Handles can be recycled across processes under Wine: look for the
    // caption among the process's visible windows instead.
    bool credits_gone(int timeout_ms = 3000)
    {
        // Polls every 50 ms with a zero-timeout lookup: true the first time no visible window has
        // the caption, false after timeout_ms (about 60 tries at the default 3000 ms).
        for (int waited = 0; waited < timeout_ms; waited += 50) {
            if (!driver::wait_window(pid(), credits_caption, "#32770", 0))
                return true;
            driver::pause_ms(50);
        }
        return false;
    }
    bool no_message_box(int wait_ms = 700)
    {
        MessageBoxSeen box;
        // A passing check costs the whole wait_ms, 700 ms by default.
        return !driver::wait_message_box(pid(), box, "", wait_ms);
    }
    App app;
};

// One expected child control; id is -1 for the labels, a null text is not compared, and
// dialog_units holds width and height in right and bottom, not the far corner.
struct ControlRow {
    const char *window_class;
    int id;
    const char *text;
    DWORD style;
    DWORD ex_style;
    RECT dialog_units;  // x, y, width, height
};

// Template 100 as the user meets it, in tab order.
const ControlRow main_controls[] = {
    {"Static", IDC_FRAME, "", 0x50000100, WS_EX_STATICEDGE, {5, 5, 190, 90}},
    {"Static", -1, "Rapport de réduction :", 0x50020000, 0, {11, 100, 100, 12}},
    {"Edit", IDC_RATIO, "", 0x50010080, WS_EX_CLIENTEDGE, {25, 110, 30, 12}},
    {"Static", -1, "Entraxe (mm):", 0x50020000, 0, {15, 125, 100, 12}},
    {"Edit", IDC_CENTRE_DISTANCE, "", 0x50010080, WS_EX_CLIENTEDGE, {25, 135, 30, 12}},
    {"Static", -1, "Puissance transmise (kW):", 0x50020000, 0, {5, 148, 100, 12}},
    {"Edit", IDC_POWER, "", 0x50010080, WS_EX_CLIENTEDGE, {25, 158, 30, 12}},
    {"Static", -1, "Vitesse d'entrée (tr/min):", 0x50020000, 0, {60, 175, 100, 12}},
    {"Edit", IDC_INPUT_SPEED, "", 0x50010080, WS_EX_CLIENTEDGE, {82, 185, 30, 12}},
    {"Static", -1, "Angle de pression (°):", 0x50020000, 0, {120, 100, 100, 12}},
    {"Edit", IDC_PRESSURE_ANGLE, "", 0x50010080, WS_EX_CLIENTEDGE, {135, 110, 30, 12}},
    {"Static", -1, "Résistance élastique (Mpa):", 0x50020000, 0, {110, 125, 100, 12}},
    {"Edit", IDC_ELASTIC_LIMIT, "", 0x50010080, WS_EX_CLIENTEDGE, {135, 135, 30, 12}},
    {"Static", -1, "Coefficient de sécurité :", 0x50020000, 0, {120, 148, 100, 12}},
    {"Edit", IDC_SAFETY_FACTOR, "", 0x50010080, WS_EX_CLIENTEDGE, {135, 158, 30, 12}},
    {"Static", -1, "Diamètre Entrée (mm) :", 0x50020000, 0, {12, 200, 100, 12}},
    {"Edit", IDC_INPUT_DIAMETER, "", 0x50010800, WS_EX_CLIENTEDGE, {25, 212, 30, 12}},
    {"Static", -1, "Diamètre Sortie (mm) :", 0x50020000, 0, {120, 200, 100, 12}},
    {"Edit", IDC_OUTPUT_DIAMETER, "", 0x50010800, WS_EX_CLIENTEDGE, {135, 212, 30, 12}},
    {"Static", -1, "Vitesse de sortie (rad/s) :", 0x50020000, 0, {10, 225, 100, 12}},
    {"Edit", IDC_OUTPUT_SPEED, "", 0x50010800, WS_EX_CLIENTEDGE, {25, 235, 30, 12}},
    {"Static", -1, "Module :", 0x50020000, 0, {140, 225, 100, 12}},
    {"Edit", IDC_MODULE, "", 0x50010800, WS_EX_CLIENTEDGE, {135, 235, 30, 12}},
    {"Static", -1, "Nombre de dents entrée :", 0x50020000, 0, {5, 255, 100, 12}},
    {"Edit", IDC_INPUT_TEETH, "", 0x50010800, WS_EX_CLIENTEDGE, {25, 265, 30, 12}},
    {"Static", -1, "Nombre de dents sortie :", 0x50020000, 0, {115, 255, 100, 12}},
    {"Edit", IDC_OUTPUT_TEETH, "", 0x50010800, WS_EX_CLIENTEDGE, {135, 265, 30, 12}},
    {"Button", IDC_GENERATE, "Générer !", 0x50010001, 0, {5, 280, 190, 12}},
    {"Static", IDC_STATUS, "", 0x50000081, WS_EX_STATICEDGE, {5, 295, 190, 10}},
    {"Button", IDC_HEROES, " Héros du jour", 0x50010000, 0, {134, 310, 61, 12}},
    {"Button", IDC_RIDDLE, " Enigme", 0x50010000, 0, {70, 310, 61, 12}},
    {"Button", IDC_QUIT, " Quitter", 0x50010000, 0, {5, 310, 61, 12}},
};

// The zeroed buffer leaves an empty name if the call fails; longer class names are cut at 63
// characters.
std::string class_of(HWND window)
{
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

// Children in z-order, which for a dialog is template order.
std::vector<HWND> children(HWND parent)
{
    std::vector<HWND> list;
    // First child, then each next sibling: only direct children are listed, so the display window
    // that sits inside the frame is not among them.
    for (HWND w = GetWindow(parent, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
        list.push_back(w);
    return list;
}

// MapDialogRect only works inside the dialog's own process: take the
// dialog base units from its client size, which the template fixes in
// dialog units, and map as the dialog manager does.
struct BaseUnits {
    int x, y;
};

BaseUnits base_units(HWND dialog, int width_units, int height_units)
{
    RECT client;
    GetClientRect(dialog, &client);
    // Inverts width = units * base / 4, rounding to the nearest whole base unit. Example: a
    // 200-unit-wide client of 300 pixels gives (1200 + 100) / 200 = 6, and MulDiv(200, 6, 4) = 300
    // maps back exactly; a client that no whole base unit fits makes the EXPECTs below fail.
    BaseUnits units{(client.right * 4 + width_units / 2) / width_units,
                    (client.bottom * 8 + height_units / 2) / height_units};
    EXPECT_EQ(client.right, MulDiv(width_units, units.x, 4));
    EXPECT_EQ(client.bottom, MulDiv(height_units, units.y, 8));
    return units;
}

void expect_controls(HWND dialog, BaseUnits units, const ControlRow *rows, size_t count)
{
    std::vector<HWND> list = children(dialog);
    // The count is checked before pairing, so a missing or extra control stops here instead of
    // shifting every later row against the wrong child.
    ASSERT_EQ(list.size(), count);
    // The client area's top-left on screen; subtracting it turns GetWindowRect's screen
    // coordinates into client coordinates, as template positions are.
    POINT origin{0, 0};
    ClientToScreen(dialog, &origin);
    for (size_t i = 0; i < count; ++i) {
        SCOPED_TRACE("control #" + std::to_string(i + 1));
        HWND w = list[i];
        const ControlRow &row = rows[i];
        EXPECT_EQ(class_of(w), row.window_class);
        EXPECT_EQ(GetDlgCtrlID(w), row.id);
        if (row.text) {
            EXPECT_EQ(driver::text_of(w), row.text);
        }
        // The controls may add state bits of their own in the low word
        // (a button's default look); the rest is the template's.
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(w, GWL_STYLE)) & 0xFFFF0000u, row.style & 0xFFFF0000u);
        // Only bits 8 to 15 of the style go unchecked; the top word and the low byte must match
        // the row.
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(w, GWL_STYLE)) & 0xFFu, row.style & 0xFFu);
        // Only the two edge bits are compared, so any other extended bits the system sets do not
        // matter.
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(w, GWL_EXSTYLE)) & (WS_EX_STATICEDGE | WS_EX_CLIENTEDGE),
                  row.ex_style);
        // Position and size are each mapped on their own, as the dialog
        // manager does.
        int x = MulDiv(row.dialog_units.left, units.x, 4), y = MulDiv(row.dialog_units.top, units.y, 8);
        RECT expected{x, y, x + MulDiv(row.dialog_units.right, units.x, 4),
                      y + MulDiv(row.dialog_units.bottom, units.y, 8)};
        RECT actual;
        GetWindowRect(w, &actual);
        OffsetRect(&actual, -origin.x, -origin.y);
        EXPECT_EQ(actual.left, expected.left);
        EXPECT_EQ(actual.top, expected.top);
        // An icon static takes the size of its icon.
        if ((row.style & SS_TYPEMASK) == SS_ICON)
            continue;
        EXPECT_EQ(actual.right, expected.right);
        EXPECT_EQ(actual.bottom, expected.bottom);
    }
}

TEST_F(Shell, MainWindowIsTheTemplate)
{
    EXPECT_EQ(driver::text_of(app.main), "Darezazedi Dentoplex");
    DWORD style = static_cast<DWORD>(GetWindowLongA(app.main, GWL_STYLE));
    // All five listed bits must be set; bits outside the mask are not looked at.
    EXPECT_EQ(style & (WS_POPUP | WS_VISIBLE | WS_BORDER | WS_SYSMENU | WS_MINIMIZEBOX),
              static_cast<DWORD>(WS_POPUP | WS_VISIBLE | WS_BORDER | WS_SYSMENU | WS_MINIMIZEBOX));
    EXPECT_EQ(style & WS_DLGFRAME, 0u) << "no title bar";
    EXPECT_EQ(style & WS_CHILD, 0u);
    // The main template is 200 by 325 dialog units, which base_units needs to recover the font's
    // base units.
    expect_controls(app.main, base_units(app.main, 200, 325), main_controls, sizeof main_controls / sizeof main_controls[0]);
    // Centred on the screen.
    RECT r;
    GetWindowRect(app.main, &r);
    // Only the horizontal centre is checked, to within 2 pixels; vertical placement is not.
    EXPECT_LE(std::abs((r.left + r.right) / 2 - GetSystemMetrics(SM_CXSCREEN) / 2), 2);
    EXPECT_TRUE(driver::save_png(app.main, driver::output_dir() + "\\main_window.png"));
}

TEST_F(Shell, FocusStartsInTheFirstField)
{
    // Focus belongs to the program's GUI thread, so it is read through that thread's info;
    // GetFocus would only see the test's own thread.
    DWORD thread = GetWindowThreadProcessId(app.main, nullptr);
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetGUIThreadInfo(thread, &info));
    EXPECT_EQ(info.hwndFocus, GetDlgItem(app.main, IDC_RATIO));
}

TEST_F(Shell, InputFieldsAreDarkResultFieldsAreNot)
{
    auto pixel_in = [this](int control) {
        RECT r;
        GetWindowRect(GetDlgItem(app.main, control), &r);
        // Reads the screen itself, so the point must not be covered by another window; it sits 5
        // pixels inside the right edge at mid-height.
        return driver::screen_pixel(r.right - 5, (r.top + r.bottom) / 2);
    };
    const int inputs[] = {IDC_RATIO,          IDC_CENTRE_DISTANCE, IDC_POWER,        IDC_INPUT_SPEED,
                          IDC_PRESSURE_ANGLE, IDC_ELASTIC_LIMIT,   IDC_SAFETY_FACTOR};
    // A busy program paints its window late, after it shows.
    auto all_dark = [&] {
        for (int field : inputs)
            if (pixel_in(field) != RGB(42, 42, 42))
                return false;
        return true;
    };
    // The wait's result is ignored: the EXPECTs that follow name each field that is still not dark
    // after ten seconds.
    driver::wait_until(all_dark, 10000, 100);
    for (int field : inputs)
        EXPECT_EQ(pixel_in(field), RGB(42, 42, 42)) << "field " << field;
    // The result fields only have to differ from the input fields' dark fill.
    for (int field : {IDC_OUTPUT_SPEED, IDC_INPUT_DIAMETER, IDC_MODULE})
        EXPECT_NE(pixel_in(field), RGB(42, 42, 42)) << "field " << field;
}

TEST_F(Shell, TypedTextShowsLight)
{
    driver::set_item_text(app.main, IDC_RATIO, "888888");
    auto light_pixels = [this] {
        int w = 0, h = 0;
        std::vector<unsigned char> pixels = driver::capture(GetDlgItem(app.main, IDC_RATIO), &w, &h);
        int light = 0;
        // Steps four bytes a pixel and counts it light when its first three bytes all exceed 200,
        // so the byte order of the colours does not matter.
        for (size_t i = 0; i < pixels.size(); i += 4)
            if (pixels[i] > 200 && pixels[i + 1] > 200 && pixels[i + 2] > 200)
                ++light;
        return light;
    };
    int light = 0;
    // The lambda stores each count in light, so the EXPECT reports the last count seen when the
    // wait ends.
    driver::wait_until([&] { return (light = light_pixels()) > 10; }, 10000, 100);
    EXPECT_GT(light, 10) << "light text on the dark field";
}

TEST_F(Shell, EnterInAFieldPressesGenerate)
{
    driver::focus_control(app.main, IDC_SAFETY_FACTOR);
    driver::press_key(VK_RETURN);
    // All fields are still empty as the template leaves them, so the box is the program's
    // complaint about an empty first field, shown only if Enter reached the Generate button.
    expect_box("/!\\ Attention ! /!\\", "Entrez un coefficient de réduction !");
}

TEST_F(Shell, EscapeDoesNothing)
{
    driver::set_item_text(app.main, IDC_RATIO, "2.4");
    driver::focus_control(app.main, IDC_RATIO);
    driver::press_key(VK_ESCAPE);
    EXPECT_TRUE(no_message_box());
    EXPECT_TRUE(IsWindowVisible(app.main));
    EXPECT_EQ(driver::item_text(app.main, IDC_RATIO), "2.4");
    // STILL_ACTIVE after a 200 ms wait means the process has not ended.
    EXPECT_EQ(driver::wait_exit(app, 200), static_cast<DWORD>(STILL_ACTIVE));
}

TEST_F(Shell, CloseIsRefusedEveryTime)
{
    const std::string text = " Après plusieurs tentatives il apparait que cliquer sur cette croix se révèle "
                             "inefficace pour fermer le programme... Mieux vaut utiliser le bouton 'Quitter' non ?";
    driver::focus_control(app.main, IDC_RATIO);
    driver::press_key(VK_F4, VK_MENU);
    expect_box("Echec !", text);
    // The taskbar's close command arrives as a system command.
    PostMessageA(app.main, WM_SYSCOMMAND, SC_CLOSE, 0);
    expect_box("Echec !", text);
    EXPECT_TRUE(IsWindowVisible(app.main));
    EXPECT_EQ(driver::wait_exit(app, 200), static_cast<DWORD>(STILL_ACTIVE));
}

TEST_F(Shell, DraggingTheBackgroundMovesTheWindow)
{
    RECT before;
    GetWindowRect(app.main, &before);
    // A copy of the window rectangle, so its height is the window's. Example: a window 528 pixels
    // high gives 528 * 97 / 325 = 157, about 97 dialog units down, just below the frame's bottom
    // at 95 and left of the first label at 11 units.
    RECT label = before;
    // On the background left of the first label, below the frame.
    EXPECT_TRUE(driver::drag(before.left + 4, before.top + (label.bottom - label.top) * 97 / 325, 40, 30))
        << "the window did not take the press or did not let go";
    // The window may take its last place just after it lets go.
    RECT after;
    // Polls up to five seconds for the exact 40 by 30 offset; the EXPECTs then report the offsets
    // the window ended at.
    driver::wait_until([&] {
        GetWindowRect(app.main, &after);
        return after.left - before.left == 40 && after.top - before.top == 30;
    }, 5000);
    EXPECT_EQ(after.left - before.left, 40);
    EXPECT_EQ(after.top - before.top, 30);
}

TEST_F(Shell, DraggingOnAFieldDoesNotMoveTheWindow)
{
    RECT before, field;
    GetWindowRect(app.main, &before);
    GetWindowRect(GetDlgItem(app.main, IDC_RATIO), &field);
    EXPECT_TRUE(driver::drag((field.left + field.right) / 2, (field.top + field.bottom) / 2, 40, 30))
        << "the field did not take the press or did not let go";
    RECT after;
    // Read straight after the drag, with no wait.
    GetWindowRect(app.main, &after);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
}

TEST_F(Shell, QuitEndsWithDead)
{
    driver::click(app.main, IDC_QUIT);
    // The exit code is the same one the display-window and two-dialogs tests expect.
    EXPECT_EQ(driver::wait_exit(app), 57005u);
}

TEST_F(Shell, ClosingTheDisplayWindowEndsWithDeadToo)
{
    // The display window is found as a child of the frame static, by its class and title.
    HWND display = FindWindowExA(GetDlgItem(app.main, IDC_FRAME), nullptr, "Cracktro", "Gyrodents");
    ASSERT_NE(display, nullptr);
    PostMessageA(display, WM_CLOSE, 0, 0);
    EXPECT_EQ(driver::wait_exit(app), 57005u);
}

// Compared whole, newlines and trailing space included.
const char *const credits_text =
    "Pour plus de puissance électrique :\n"
    "Votez ZUZ KX737 !!! =D\n"
    "Pour les équations débrouille toi !\n"
    "Mais les résultats sont là !\n"
    "Si sa ce n'est pas merveilleux !\n"
    "\n"
    "Et n'oubliez pas les héros du jour sont : \n"
    " <:Tolvanek:> Pour le code de cette merveille\n"
    " <:Morvane:> Pour ces merveilleux engrenages\n"
    " <:r.a.s.k:> Pour cette merveille de musique\n"
    "\n"
    "\n"
    "ZUZ KX737 : C'est merveilleux !!!";

// The first row, with no text to compare, is the icon static whose size expect_controls does not
// check.
const ControlRow credits_controls[] = {
    {"Static", -1, nullptr, 0x50000003, 0, {5, 5, 32, 32}},
    {"Static", -1, credits_text, 0x50020000, 0, {32, 5, 163, 110}},
    {"Button", IDC_VOTE, " Ok je vote !", 0x50010001, 0, {25, 117, 57, 12}},
    {"Button", IDC_NEVER, " Non jamais !", 0x50010000, 0, {105, 117, 57, 12}},
};

TEST_F(Shell, CreditsDialogAndItsRefusals)
{
    HWND credits = open_credits();
    ASSERT_NE(credits, nullptr);
    DWORD style = static_cast<DWORD>(GetWindowLongA(credits, GWL_STYLE));
    EXPECT_EQ(style & WS_CAPTION, static_cast<DWORD>(WS_CAPTION)) << "a title bar";
    EXPECT_EQ(style & WS_SYSMENU, 0u) << "no close box";
    // Same font as the main window, so the same base units; the client is
    // smaller than the template's size since the system gives the overlapped
    // dialog a caption that its size did not count.
    expect_controls(credits, base_units(app.main, 200, 325), credits_controls,
                    sizeof credits_controls / sizeof credits_controls[0]);
    EXPECT_TRUE(driver::save_png(credits, driver::output_dir() + "\\credits_dialog.png"));

    // Three refusals in a row show the broken button keeps refusing after the first box.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        driver::click(credits, IDC_NEVER);
        expect_box("Non Merci !", " Désolé mais ce bouton est en panne veuillez utiliser l'autre bouton ;o)");
    }
    driver::click(credits, IDC_VOTE);
    EXPECT_TRUE(credits_gone());
    // Voting closes only the dialog; the program keeps running.
    EXPECT_EQ(driver::wait_exit(app, 200), static_cast<DWORD>(STILL_ACTIVE));
}

TEST_F(Shell, CreditsRefuseToClose)
{
    HWND credits = open_credits();
    ASSERT_NE(credits, nullptr);
    driver::focus_control(credits, IDC_VOTE);
    driver::press_key(VK_F4, VK_MENU);
    expect_box("Petit malin...",
               " Tu croyais pouvoir quitter cette fenêtre sans VOTAI ? et bien désolé mais c'est raté...");
    // After the Alt+F4 refusal, Escape must open no box within 300 ms and leave the dialog up.
    driver::press_key(VK_ESCAPE);
    EXPECT_TRUE(no_message_box(300));
    EXPECT_TRUE(IsWindowVisible(credits));

    driver::click(credits, IDC_VOTE);
    EXPECT_TRUE(credits_gone());
}

TEST_F(Shell, EnterRightAfterOpeningVotes)
{
    HWND credits = open_credits();
    ASSERT_NE(credits, nullptr);
    driver::focus_control(credits, 0);
    // Enter goes to the dialog's default button, the vote button by its style in credits_controls,
    // so the dialog closes.
    driver::press_key(VK_RETURN);
    EXPECT_TRUE(credits_gone());
}

TEST_F(Shell, TheFrameEdgeOpensCredits)
{
    RECT frame;
    GetWindowRect(GetDlgItem(app.main, IDC_FRAME), &frame);
    // The display window covers all but the frame's one-pixel edge.
    driver::mouse_click(frame.left, (frame.top + frame.bottom) / 2);
    // The press lands on the frame's one-pixel edge outside the display window, and it opens the
    // same credits dialog as the button.
    HWND credits = driver::wait_window(pid(), credits_caption, "#32770", 5000);
    ASSERT_NE(credits, nullptr);
    driver::click(credits, IDC_VOTE);
}

TEST_F(Shell, TwoCreditsDialogsAtOnceAndQuitUnderThem)
{
    HWND first = open_credits();
    ASSERT_NE(first, nullptr);
    // The main window stays enabled, so a second click on the credits button goes through while
    // the first dialog is open.
    EXPECT_TRUE(IsWindowEnabled(app.main)) << "the dialog has no owner";
    HWND second = open_credits({first});
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_TRUE(IsWindowVisible(first));
    // Quit still works with both dialogs open and ends the program with the same exit code.
    driver::click(app.main, IDC_QUIT);
    EXPECT_EQ(driver::wait_exit(app), 57005u);
}

}  // namespace
