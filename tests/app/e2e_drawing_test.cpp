// The gear drawing saved from the real program: the panel's context menu,
// by mouse and by keyboard, the Save dialog and its two types, and the
// files compared byte for byte with the drawing core's own for the design.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "calc/design_procedure.h"
#include "drawing/gear_drawing.h"
#include "resource_ids.h"
#include "tests/riddle/test_folder.h"
#include "tests/windows_driver/driver.h"
#include "tests/windows_driver/main_form.h"

namespace {

using driver::MessageBoxSeen;

const char *const default_inputs[design_input_count] = {"2.4", "76.5", "3", "1500", "20", "300", "2"};
const char save_title[] = "Enregistrer le plan des engrenages";
const char failure_box_caption[] = "Plan des engrenages";
// The file name: a combo box (0x47C), or with a hook an edit (0x480).
const int save_file_name_boxes[] = {0x47C, 0x480};
const int save_file_type_combo = 0x470;

std::string class_of(HWND window)
{
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

// What the drawing core makes of the default design, and the name it gives.
struct Expected {
    std::string bytes;
    std::string name;
};

Expected expected_drawing(DrawingFormat format)
{
    DesignRun run;
    run_design(default_inputs, &run);
    Expected expected;
    EXPECT_EQ(run.outcome, design_found);
    DrawingFile file{};
    EXPECT_EQ(make_gear_drawing(&run, format, &file), drawing_made);
    expected.bytes.assign(file.bytes, file.size);
    free_gear_drawing(&file);
    char name[drawing_file_name_size];
    gear_drawing_file_name(&run, format, name);
    expected.name = name;
    return expected;
}

std::string read_file(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The program writes once the Save dialog has gone: the file's bytes once
// they are `expected`, or what they were at the timeout.
std::string wait_contents(const std::string &path, const std::string &expected, int timeout_ms = 10000)
{
    std::string seen;
    driver::wait_until([&] { return (seen = read_file(path)) == expected; }, timeout_ms);
    return seen;
}

void write_file(const std::string &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// The names of the process's visible top-level windows, for failed waits.
std::string windows_seen(DWORD pid)
{
    std::string seen;
    for (HWND w : driver::process_windows(pid))
        if (IsWindowVisible(w))
            seen += " [" + class_of(w) + " \"" + driver::text_of(w) + "\"]";
    return seen.empty() ? " none" : seen;
}

std::vector<unsigned> colour_counts(HWND window, const std::vector<COLORREF> &colours)
{
    int width = 0, height = 0;
    std::vector<unsigned char> pixels = driver::capture(window, &width, &height);
    std::vector<unsigned> counts(colours.size());
    for (size_t i = 0; i + 3 < pixels.size(); i += 4)
        for (size_t c = 0; c < colours.size(); ++c)
            if (RGB(pixels[i + 2], pixels[i + 1], pixels[i]) == colours[c])
                ++counts[c];
    return counts;
}

// The menu's pixels in its item's enabled and grayed text colours, once it
// is painted: its background colour covers most of it. A menu read before
// it paints shows what lies under it (the panel, dark as the menu text).
std::vector<unsigned> menu_text_colours(HWND menu)
{
    const std::vector<COLORREF> colours{GetSysColor(COLOR_MENUTEXT), GetSysColor(COLOR_GRAYTEXT),
                                        GetSysColor(COLOR_MENU)};
    std::vector<unsigned> counts;
    unsigned pixels = 0;
    bool painted = driver::wait_until(
        [&] {
            RECT r;
            GetWindowRect(menu, &r);
            pixels = static_cast<unsigned>((r.right - r.left) * (r.bottom - r.top));
            counts = colour_counts(menu, colours);
            return counts[2] * 2 > pixels;
        },
        10000);
    EXPECT_TRUE(painted) << "the menu was not painted in 10 s: " << counts[2] << " of " << pixels
                         << " pixels in the menu's colour";
    counts.pop_back();
    return counts;
}

class Drawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(driver::start_app(app)) << "main window did not appear";
        frame = GetDlgItem(app.main, IDC_FRAME);
        panel = FindWindowExA(frame, nullptr, "Cracktro", "Gyrodents");
        ASSERT_NE(panel, nullptr);
    }
    void TearDown() override { driver::stop_app(app); }
    DWORD pid() const { return app.process.dwProcessId; }

    void generate_default_design()
    {
        for (int i = 0; i < design_input_count; ++i)
            driver::set_item_text(app.main, input_controls[i], default_inputs[i]);
        driver::click(app.main, IDC_GENERATE);
        ASSERT_TRUE(driver::wait_until([&] { return driver::item_text(app.main, IDC_MODULE) == "3"; }, 10000))
            << "module field reads \"" << driver::item_text(app.main, IDC_MODULE) << "\"";
    }

    // The process's popup menu on the screen, or null.
    HWND open_menu() const
    {
        for (HWND w : driver::process_windows(pid()))
            if (IsWindowVisible(w) && class_of(w) == "#32768")
                return w;
        return nullptr;
    }
    HWND wait_menu()
    {
        HWND menu = nullptr;
        driver::wait_until([&] { return (menu = open_menu()) != nullptr; }, 10000);
        EXPECT_NE(menu, nullptr) << "no menu; windows seen:" << windows_seen(pid());
        return menu;
    }
    bool menu_closes()
    {
        return driver::wait_until([&] { return open_menu() == nullptr; }, 5000);
    }
    HWND right_click_panel()
    {
        RECT r;
        GetWindowRect(panel, &r);
        driver::mouse_right_click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        return wait_menu();
    }
    // The one item, clicked; the Save dialog it opens.
    HWND choose_save(HWND menu)
    {
        RECT r;
        GetWindowRect(menu, &r);
        driver::mouse_click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        HWND save = driver::wait_window(pid(), save_title, "#32770", 10000);
        EXPECT_NE(save, nullptr) << "no Save dialog; windows seen:" << windows_seen(pid());
        return save;
    }
    HWND open_save_dialog()
    {
        HWND menu = right_click_panel();
        return menu ? choose_save(menu) : nullptr;
    }

    // A dialog of the process with a text (0xFFFF), other than `except`.
    bool wait_box(MessageBoxSeen &box, HWND except, int timeout_ms = 10000)
    {
        return driver::wait_until(
            [&] {
                for (HWND w : driver::process_windows(pid())) {
                    if (w == except || !IsWindowVisible(w) || class_of(w) != "#32770" || !GetDlgItem(w, 0xFFFF))
                        continue;
                    box.window = w;
                    box.caption = driver::text_of(w);
                    box.text = driver::item_text(w, 0xFFFF);
                    return !box.caption.empty();
                }
                return false;
            },
            timeout_ms);
    }
    bool gone(HWND window, int timeout_ms = 10000)
    {
        return driver::wait_until([&] { return !IsWindow(window) || !IsWindowVisible(window); }, timeout_ms);
    }

    static HWND name_box(HWND save)
    {
        for (int id : save_file_name_boxes)
            if (HWND box = GetDlgItem(save, id); box && IsWindowVisible(box))
                return box;
        return nullptr;
    }
    // Types path as the file name and presses Save; answers yes when asked
    // whether to replace.
    void save_as(HWND save, const std::string &path, bool replacing)
    {
        HWND combo = name_box(save);
        ASSERT_NE(combo, nullptr);
        DWORD_PTR ignored = 0;
        SendMessageTimeoutA(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()), SMTO_NORMAL, 60000,
                            &ignored);
        PostMessageA(save, WM_COMMAND, IDOK, 0);
        if (replacing) {
            MessageBoxSeen ask;
            ASSERT_TRUE(wait_box(ask, save)) << "no question before replacing; windows seen:" << windows_seen(pid());
            PostMessageA(ask.window, WM_COMMAND, IDYES, 0);
            ASSERT_TRUE(gone(ask.window));
        }
        ASSERT_TRUE(gone(save)) << "the Save dialog stayed; windows seen:" << windows_seen(pid());
    }
    void pick_type(HWND save, int index)
    {
        HWND types = GetDlgItem(save, save_file_type_combo);
        SendMessageA(types, CB_SETCURSEL, index, 0);
        SendMessageA(save, WM_COMMAND, MAKEWPARAM(save_file_type_combo, CBN_SELENDOK), reinterpret_cast<LPARAM>(types));
    }
    // The Save dialog's offered name, once it reads `name`.
    std::string wait_offered(HWND save, const std::string &name)
    {
        driver::wait_until([&] { return driver::text_of(name_box(save)) == name; }, 5000);
        return driver::text_of(name_box(save));
    }

    driver::App app;
    HWND frame = nullptr;
    HWND panel = nullptr;
};

TEST_F(Drawing, BeforeAnyDesignTheItemIsGrayedAndEscapeClosesTheMenu)
{
    ASSERT_NE(GetSysColor(COLOR_GRAYTEXT), GetSysColor(COLOR_MENUTEXT));
    HWND menu = right_click_panel();
    ASSERT_NE(menu, nullptr);
    std::vector<unsigned> grayed = menu_text_colours(menu);
    EXPECT_EQ(grayed[0], 0u) << "text in the enabled colour";
    EXPECT_GT(grayed[1], 0u) << "no text in the grayed colour";
    driver::press_key(VK_ESCAPE);
    EXPECT_TRUE(menu_closes()) << "windows seen:" << windows_seen(pid());
    // Clicking the grayed item does nothing either.
    menu = right_click_panel();
    ASSERT_NE(menu, nullptr);
    RECT r;
    GetWindowRect(menu, &r);
    driver::mouse_click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    EXPECT_EQ(driver::wait_window(pid(), save_title, "#32770", 1000), nullptr);
    driver::press_key(VK_ESCAPE);
    EXPECT_TRUE(menu_closes());

    // Once a design is found, the same item shows enabled.
    generate_default_design();
    menu = right_click_panel();
    ASSERT_NE(menu, nullptr);
    std::vector<unsigned> enabled = menu_text_colours(menu);
    EXPECT_GT(enabled[0], 0u) << "no text in the enabled colour";
    driver::press_key(VK_ESCAPE);
    EXPECT_TRUE(menu_closes());
}

TEST_F(Drawing, BothTypesSaveTheCoresBytesUnderTheOfferedNames)
{
    TestFolder folder;
    generate_default_design();
    Expected svg = expected_drawing(drawing_svg), dxf = expected_drawing(drawing_dxf);
    ASSERT_EQ(svg.name, "engrenages-z15-z36-m3.svg");

    HWND save = open_save_dialog();
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(driver::item_text(save, save_file_type_combo), "Dessin SVG (*.svg)");
    EXPECT_EQ(wait_offered(save, svg.name), svg.name);
    save_as(save, folder.path(svg.name), false);
    EXPECT_EQ(wait_contents(folder.path(svg.name), svg.bytes), svg.bytes);

    // The DXF type: the offered name follows it, and a name typed without
    // an extension gets the type's.
    save = open_save_dialog();
    ASSERT_NE(save, nullptr);
    pick_type(save, 1);
    EXPECT_EQ(driver::item_text(save, save_file_type_combo), "Plan DXF (*.dxf)");
    EXPECT_EQ(wait_offered(save, dxf.name), dxf.name);
    save_as(save, folder.path("plan"), false);
    EXPECT_EQ(wait_contents(folder.path("plan.dxf"), dxf.bytes), dxf.bytes);

    // A name's own extension says the format whatever the type.
    save = open_save_dialog();
    ASSERT_NE(save, nullptr);
    save_as(save, folder.path("autre.DXF"), false);
    EXPECT_EQ(wait_contents(folder.path("autre.DXF"), dxf.bytes), dxf.bytes);

    EXPECT_EQ(folder.names(), (std::set<std::string>{svg.name, "plan.dxf", "autre.DXF"}));
}

TEST_F(Drawing, AnExistingFileIsReplacedWholeAReadOnlyOneIsLeftAsItWas)
{
    TestFolder folder;
    generate_default_design();
    Expected svg = expected_drawing(drawing_svg);
    // Longer than the drawing: a file written over in place would keep a tail.
    const std::string former(svg.bytes.size() + 1000, 'x');
    write_file(folder.path(svg.name), former);

    HWND save = open_save_dialog();
    ASSERT_NE(save, nullptr);
    save_as(save, folder.path(svg.name), true);
    EXPECT_EQ(wait_contents(folder.path(svg.name), svg.bytes), svg.bytes);
    EXPECT_EQ(folder.names(), std::set<std::string>{svg.name});

    write_file(folder.path("seul.svg"), former);
    ASSERT_TRUE(SetFileAttributesA(folder.path("seul.svg").c_str(), FILE_ATTRIBUTE_READONLY));
    save = open_save_dialog();
    ASSERT_NE(save, nullptr);
    save_as(save, folder.path("seul.svg"), true);
    MessageBoxSeen box;
    ASSERT_TRUE(wait_box(box, nullptr)) << "no message box; windows seen:" << windows_seen(pid());
    EXPECT_EQ(box.caption, failure_box_caption);
    EXPECT_EQ(box.text, "Le plan n'a pas pu être enregistré dans « " + folder.path("seul.svg") +
                            " ».\nLe fichier est en lecture seule ou le dossier refuse l'écriture : "
                            "le fichier qui s'y trouvait n'a pas été modifié.");
    EXPECT_TRUE(driver::press_ok(box));
    SetFileAttributesA(folder.path("seul.svg").c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(read_file(folder.path("seul.svg")), former);
    EXPECT_EQ(folder.names(), (std::set<std::string>{svg.name, "seul.svg"}));
}

TEST_F(Drawing, TheKeyboardReachesThePanelAndOpensTheSameMenu)
{
    TestFolder folder;
    generate_default_design();
    Expected dxf = expected_drawing(drawing_dxf);
    auto focused = [&] {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        GetGUIThreadInfo(GetWindowThreadProcessId(app.main, nullptr), &info);
        return info.hwndFocus;
    };
    // Shift+Tab from the first field goes back to the panel.
    driver::focus_control(app.main, IDC_RATIO);
    driver::press_key(VK_TAB, VK_SHIFT);
    ASSERT_TRUE(driver::wait_until([&] { return focused() == panel; }, 5000))
        << "the focus is on control " << GetDlgCtrlID(focused());

    const struct {
        const char *keys;
        WORD held, key;
    } openings[] = {{"Shift+F10", VK_SHIFT, VK_F10}, {"menu key", 0, VK_APPS}};
    for (const auto &opening : openings) {
        SCOPED_TRACE(opening.keys);
        driver::press_key(opening.key, opening.held);
        HWND menu = wait_menu();
        ASSERT_NE(menu, nullptr);
        // At the panel's centre.
        RECT m, p;
        GetWindowRect(menu, &m);
        GetWindowRect(panel, &p);
        EXPECT_LE(std::abs(m.left - (p.left + p.right) / 2), 1);
        EXPECT_LE(std::abs(m.top - (p.top + p.bottom) / 2), 1);
        driver::press_key(VK_ESCAPE);
        ASSERT_TRUE(menu_closes()) << "windows seen:" << windows_seen(pid());
        driver::focus_control(app.main, IDC_RATIO);
        driver::press_key(VK_TAB, VK_SHIFT);
        ASSERT_TRUE(driver::wait_until([&] { return focused() == panel; }, 5000));
    }

    // The item chosen from the keyboard saves as the mouse's does.
    driver::press_key(VK_F10, VK_SHIFT);
    ASSERT_NE(wait_menu(), nullptr);
    driver::press_key(VK_DOWN);
    driver::press_key(VK_RETURN);
    HWND save = driver::wait_window(pid(), save_title, "#32770", 10000);
    ASSERT_NE(save, nullptr) << "no Save dialog; windows seen:" << windows_seen(pid());
    save_as(save, folder.path(dxf.name), false);
    EXPECT_EQ(wait_contents(folder.path(dxf.name), dxf.bytes), dxf.bytes);
}

} // namespace
