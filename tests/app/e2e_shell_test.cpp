// The shell driven as a person would: the main window, its refusals, the
// credits dialog and the way out.
#include <gtest/gtest.h>

#include "resource_ids.h"
#include "tests/e2e/driver.h"

namespace {

using driver::App;
using driver::MessageBoxSeen;

class Shell : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(driver::start_app(app)) << "main window did not appear"; }
    void TearDown() override { driver::stop_app(app); }
    DWORD pid() const { return app.process.dwProcessId; }
    App app;
};

TEST_F(Shell, QuitEndsWithDead)
{
    driver::click(app.main, IDC_QUIT);
    EXPECT_EQ(driver::wait_exit(app), 57005u);
}

TEST_F(Shell, EnterInAFieldPressesGenerate)
{
    driver::focus_control(app.main, IDC_RATIO);
    driver::press_key(VK_RETURN);
    MessageBoxSeen box;
    ASSERT_TRUE(driver::wait_message_box(pid(), box, "", 5000));
    EXPECT_EQ(box.caption, "/!\\ Attention ! /!\\");
    EXPECT_EQ(box.text, "Entrez un coefficient de réduction !");
    EXPECT_TRUE(driver::press_ok(box));
}

TEST_F(Shell, AltF4IsRefused)
{
    driver::focus_control(app.main, IDC_RATIO);
    driver::press_key(VK_F4, true);
    MessageBoxSeen box;
    ASSERT_TRUE(driver::wait_message_box(pid(), box, "Echec !", 5000));
    EXPECT_EQ(box.text, " Après plusieurs tentatives il apparait que cliquer sur cette croix se révèle "
                        "inefficace pour fermer le programme... Mieux vaut utiliser le bouton 'Quitter' non ?");
    EXPECT_TRUE(driver::press_ok(box));
    EXPECT_TRUE(IsWindowVisible(app.main));
}

TEST_F(Shell, DragByBackgroundMovesWindow)
{
    RECT before;
    GetWindowRect(app.main, &before);
    // A point of the background between the frame and the first label.
    driver::drag(before.left + 4, before.top + 3 * (before.bottom - before.top) / 325 * 0 + 160, 40, 30);
    RECT after;
    GetWindowRect(app.main, &after);
    EXPECT_EQ(after.left - before.left, 40);
    EXPECT_EQ(after.top - before.top, 30);
}

}  // namespace
