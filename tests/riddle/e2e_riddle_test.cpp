// The riddle and the award flow driven through the real windows: every reply,
// the Save dialog, and every score file read back with the tests' own reader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resource_ids.h"
#include "score_bytes.h"
#include "test_folder.h"
#include "tests/windows_driver/driver.h"

namespace {

using driver::MessageBoxSeen;
using score_bytes::Bytes;
using score_bytes::Entry;
using score_bytes::Plain;

// This caption and the standard dialog class "#32770" are how wait_window finds the riddle among
// this app's windows, so any change to either wording breaks every test.
const char riddle_caption[] = "Enigme ={)";
// answer_right finds the Save dialog only by this exact title.
const char save_title[] = "Selectione le fichier des batons cryptées ou entre ton nom !";
// This text is compared whole with the box shown after a right answer, line break included.
const char right_answer_box[] =
    "Bien joué vous avez gagné 1 baton !\nSelectionnez maintenant le fichier où est crypté votre nombre de "
    "bâtons... Si vous n'en n'avez pas encore indiquez juste votre surnom il sera stocké dans le fichier créée !";
// This status text is set once the announcement box is closed. It is still there after a cancelled
// Save and after a successful award, but a refusal replaces it.
const char right_answer_status[] = "Bien joué vous avez gagné 1 bâton !";
// These are control IDs inside the Save dialog, looked up with GetDlgItem. The file-type one is
// read as plain item text.
const int save_file_name_combo = 0x47C;
const int save_file_type_combo = 0x470;

// This is an entry from another riddle, used to fill score files. Its eight time values go into a
// SYSTEMTIME in field order, as seconds_since shows.
const Entry foreign_entry{"Autre Jeu", "Combien ?", "Quelqu'un", "douze", {2011, 3, 4, 15, 9, 30, 1, 2}};

// Each test starts a fresh app and stops it afterwards, so no window, status text or message box
// is carried from one test to the next.
class Riddle : public ::testing::Test {
protected:
    // An ASSERT in SetUp keeps the test body from running when the main window never appears.
    void SetUp() override { ASSERT_TRUE(driver::start_app(app)) << "main window did not appear"; }
    void TearDown() override { driver::stop_app(app); }
    // Window and message-box searches are narrowed to this process, so windows of other programs
    // are never matched.
    DWORD pid() const { return app.process.dwProcessId; }

    // Clicks the riddle button on the main window and returns the dialog. Callers treat null as
    // the dialog not appearing in time.
    HWND open_riddle()
    {
        driver::click(app.main, IDC_RIDDLE);
        return driver::wait_window(pid(), riddle_caption, "#32770");
    }
    std::string status() { return driver::item_text(app.main, IDC_STATUS); }
    // Emptying the status line lets a test tell a fresh message from one left there by an earlier
    // step or loop pass.
    void clear_status() { driver::set_item_text(app.main, IDC_STATUS, ""); }
    // Waits for the status line to read `text`; returns what it reads.
    std::string wait_status(const std::string &text, int timeout_ms = 5000)
    {
        // Polls every 50 ms, up to 100 times with the default 5000 ms. It returns the last text
        // read rather than a bool, so a failing EXPECT_EQ prints what the status line actually
        // said.
        for (int waited = 0; waited < timeout_ms && status() != text; waited += 50)
            driver::pause_ms(50);
        return status();
    }
    // True when no message box from this process is found within wait_ms, 600 ms by default. Used
    // to show that a reply was only a status change.
    bool no_message_box(int wait_ms = 600)
    {
        MessageBoxSeen box;
        return !driver::wait_message_box(pid(), box, "", wait_ms);
    }
    // A window that is destroyed or merely hidden both count as closed. It is polled every 50 ms
    // until timeout_ms.
    static bool closes(HWND window, int timeout_ms = 5000)
    {
        for (int waited = 0; waited < timeout_ms; waited += 50) {
            if (!IsWindow(window) || !IsWindowVisible(window))
                return true;
            driver::pause_ms(50);
        }
        return false;
    }

    // Types a right answer and passes the announcement; returns the Save dialog.
    HWND answer_right(HWND riddle, const std::string &answer)
    {
        driver::set_item_text(riddle, IDC_ANSWER, answer);
        driver::click(riddle, IDC_KNOW_ANSWER);
        MessageBoxSeen box;
        EXPECT_TRUE(driver::wait_message_box(pid(), box, "Contragulations !"));
        EXPECT_EQ(box.text, right_answer_box);
        EXPECT_TRUE(driver::press_ok(box));
        // The status is awaited only after OK, because the app sets it once the box has closed.
        EXPECT_EQ(wait_status(right_answer_status), right_answer_status);
        return driver::wait_window(pid(), save_title, "#32770");
    }

    // The Save dialog's file name is an Edit inside its ComboBoxEx32.
    static void save_as(HWND save, const std::string &path)
    {
        HWND combo = GetDlgItem(save, save_file_name_combo);
        ASSERT_NE(combo, nullptr);
        HWND edit = FindWindowExA(combo, nullptr, "Edit", nullptr);
        // When the Edit is not a direct child of the combo, it is looked for under a nested
        // ComboBox instead.
        if (!edit)
            edit = FindWindowExA(FindWindowExA(combo, nullptr, "ComboBox", nullptr), nullptr, "Edit", nullptr);
        ASSERT_NE(edit, nullptr);
        DWORD_PTR ignored = 0;
        // The 60 s timeout keeps a stalled dialog from blocking the test forever; the reply itself
        // is not needed.
        SendMessageTimeoutA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()), SMTO_NORMAL, 60000,
                            &ignored);
        // IDOK is posted rather than sent, so the test thread is not held up while the app reads
        // and writes the file and shows its boxes. The caller waits for those boxes afterwards.
        PostMessageA(save, WM_COMMAND, IDOK, 0);
    }

    // A right answer saved under path, up to the flow's end.
    void award(const std::string &answer, const std::string &path, HWND *riddle_out = nullptr)
    {
        HWND riddle = open_riddle();
        ASSERT_NE(riddle, nullptr);
        HWND save = answer_right(riddle, answer);
        ASSERT_NE(save, nullptr) << "no Save dialog";
        save_as(save, path);
        if (riddle_out)
            *riddle_out = riddle;
    }

    // start_app fills this in SetUp with the process information and the main window handle.
    driver::App app;
};

// One row of the wrong-answer table. When box_caption is null, no box is expected and box_text is
// null too.
struct Reply {
    const char *typed;
    const char *box_caption; // null: no message box
    const char *box_text;
    const char *status;
};

// The rows show that replies are matched exactly: "hap" in any case only changes the status, but a
// leading or trailing space turns an answer into a plain wrong reply, so input is not trimmed.
const Reply wrong_replies[] = {
    {"", "...", "Stupid : Tu n'as rien entré...", "Stupid : Tu n'as rien entré..."},
    {"x", "...", "Stupid : Tu n'as rien entré...", "Stupid : Tu n'as rien entré..."},
    {"  ", "eh non...", "Mauvaise réponse...", "Echec : Vous n'avez pas reussi à répondre..."},
    {"42", nullptr, nullptr, "Eh oh c'est pas le ZUZ Algebox ici !"},
    {"hap", nullptr, nullptr, "Go R+V :hap:"},
    {"HAP", nullptr, nullptr, "Go R+V :hap:"},
    {"Hap", nullptr, nullptr, "Go R+V :hap:"},
    {"42 ", "eh non...", "Mauvaise réponse...", "Echec : Vous n'avez pas reussi à répondre..."},
    {"xxx ", "eh non...", "Mauvaise réponse...", "Echec : Vous n'avez pas reussi à répondre..."},
    {" chiffre romain", "eh non...", "Mauvaise réponse...", "Echec : Vous n'avez pas reussi à répondre..."},
    // The capital Ô is not folded, so this is not "chiffre romain".
    {"CHIFFRE RÔMAIN", "eh non...", "Mauvaise réponse...", "Echec : Vous n'avez pas reussi à répondre..."},
};

TEST_F(Riddle, OpensWithItsCaptionButtonImagesAndTheFocusOnAnEmptyAnswer)
{
    HWND riddle = open_riddle();
    ASSERT_NE(riddle, nullptr);
    EXPECT_EQ(driver::item_text(riddle, IDC_ANSWER), "");
    // The buttons' images (the window icons cannot be asked for across
    // processes under Wine: WM_GETICON answers 0 there).
    LRESULT know_image = 0, lol_image = 0;
    // The images may be set after the dialog appears, so they are polled every 100 ms for up to 3
    // s.
    for (int waited = 0; waited < 3000 && !(know_image && lol_image); waited += 100) {
        driver::pause_ms(100);
        know_image = SendDlgItemMessageA(riddle, IDC_KNOW_ANSWER, BM_GETIMAGE, IMAGE_ICON, 0);
        lol_image = SendDlgItemMessageA(riddle, IDC_LOL, BM_GETIMAGE, IMAGE_ICON, 0);
    }
    EXPECT_NE(know_image, 0);
    EXPECT_NE(lol_image, 0);
    // Different handles show that the two buttons were given different images.
    EXPECT_NE(know_image, lol_image);
    EXPECT_EQ(driver::item_text(riddle, IDC_KNOW_ANSWER), " Je connais la réponse !");
    GUITHREADINFO gui{};
    gui.cbSize = sizeof gui;
    // The focus is read from the riddle thread's GUI info, because GetFocus would report only this
    // test thread's focus.
    ASSERT_TRUE(GetGUIThreadInfo(GetWindowThreadProcessId(riddle, nullptr), &gui));
    EXPECT_EQ(gui.hwndFocus, GetDlgItem(riddle, IDC_ANSWER));
}

TEST_F(Riddle, WrongAnswersGetTheirRepliesAndTheDialogStays)
{
    HWND riddle = open_riddle();
    ASSERT_NE(riddle, nullptr);
    // Every reply is typed into the same dialog, so each one must leave the dialog open with its
    // text still in place.
    for (const Reply &reply : wrong_replies) {
        SCOPED_TRACE(std::string("answer \"") + reply.typed + "\"");
        // Clearing first keeps the previous reply's status from satisfying this one.
        clear_status();
        driver::set_item_text(riddle, IDC_ANSWER, reply.typed);
        driver::click(riddle, IDC_KNOW_ANSWER);
        if (reply.box_caption) {
            MessageBoxSeen box;
            ASSERT_TRUE(driver::wait_message_box(pid(), box));
            EXPECT_EQ(box.caption, reply.box_caption);
            EXPECT_EQ(box.text, reply.box_text);
            // The box must belong to the riddle, either as its child or as an owned window.
            EXPECT_EQ(GetParent(box.window) == riddle || GetWindow(box.window, GW_OWNER) == riddle, true);
            // The status text comes only once the box is closed.
            EXPECT_EQ(status(), "");
            ASSERT_TRUE(driver::press_ok(box));
        }
        EXPECT_EQ(wait_status(reply.status), reply.status);
        if (!reply.box_caption) {
            // Status-only replies must show no box within 600 ms.
            EXPECT_TRUE(no_message_box());
        }
        EXPECT_TRUE(IsWindowVisible(riddle));
        EXPECT_EQ(driver::item_text(riddle, IDC_ANSWER), reply.typed);
    }
}

TEST_F(Riddle, EscapeLeavesItOpenAndEnterSubmits)
{
    HWND riddle = open_riddle();
    ASSERT_NE(riddle, nullptr);
    driver::set_item_text(riddle, IDC_ANSWER, "42");
    // Focus on the answer field makes the dialog receive the keys that press_key sends.
    driver::focus_control(riddle, IDC_ANSWER);
    driver::press_key(VK_ESCAPE);
    // Escape has no visible result to wait for, so a fixed 300 ms pause comes before the checks
    // that nothing changed.
    driver::pause_ms(300);
    EXPECT_TRUE(IsWindowVisible(riddle));
    EXPECT_EQ(driver::item_text(riddle, IDC_ANSWER), "42");
    EXPECT_EQ(status(), "");
    driver::focus_control(riddle, IDC_ANSWER);
    // Enter submits like the answer button: "42" gives the same status it gives in the table.
    driver::press_key(VK_RETURN);
    EXPECT_EQ(wait_status("Eh oh c'est pas le ZUZ Algebox ici !"), "Eh oh c'est pas le ZUZ Algebox ici !");
    EXPECT_TRUE(IsWindowVisible(riddle));
}

TEST_F(Riddle, LolGivesUpWithItsText)
{
    HWND riddle = open_riddle();
    ASSERT_NE(riddle, nullptr);
    driver::set_item_text(riddle, IDC_ANSWER, "xxx");
    driver::click(riddle, IDC_LOL);
    EXPECT_TRUE(closes(riddle));
    EXPECT_EQ(status(), "C'est tout ? pas de réponse plus constructive ?");
    EXPECT_TRUE(no_message_box());
}

TEST_F(Riddle, TheCloseBoxAndAltF4CloseItSilently)
{
    HWND riddle = open_riddle();
    ASSERT_NE(riddle, nullptr);
    // Posting SC_CLOSE does what a click on the title bar's close box does.
    PostMessageA(riddle, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(closes(riddle));
    EXPECT_EQ(status(), "");
    EXPECT_TRUE(no_message_box());
    // It opens again afterwards, and Alt+F4 closes it the same way.
    riddle = open_riddle();
    ASSERT_NE(riddle, nullptr);
    driver::focus_control(riddle, IDC_ANSWER);
    // VK_MENU is held as the modifier, which gives Alt+F4.
    driver::press_key(VK_F4, VK_MENU);
    EXPECT_TRUE(closes(riddle));
    EXPECT_EQ(status(), "");
    // Closing the riddle must leave the main window open.
    EXPECT_TRUE(IsWindowVisible(app.main));
}

TEST_F(Riddle, CancellingTheSaveDialogClosesTheRiddleAndWritesNothing)
{
    TestFolder folder;
    HWND riddle = open_riddle();
    ASSERT_NE(riddle, nullptr);
    HWND save = answer_right(riddle, "xxx");
    ASSERT_NE(save, nullptr);
    // The file-type combo shows the score-file filter, which proves that this dialog was opened by
    // the award flow.
    EXPECT_EQ(driver::item_text(save, save_file_type_combo), "Bâtons Files");
    PostMessageA(save, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(closes(riddle));
    EXPECT_TRUE(no_message_box());
    // The status set by the right answer is kept; the cancel adds nothing.
    EXPECT_EQ(status(), right_answer_status);
    // The cancel created no file.
    EXPECT_TRUE(folder.names().empty());
}

// Seconds between the award time stored in an entry and now.
double seconds_since(const score_bytes::Time &stored)
{
    // The eight stored values are taken in SYSTEMTIME field order: year, month, day of week, day,
    // hour, minute, second, millisecond.
    SYSTEMTIME then{stored[0], stored[1], stored[2], stored[3], stored[4], stored[5], stored[6], stored[7]};
    SYSTEMTIME now;
    GetLocalTime(&now);
    FILETIME a, b;
    if (!SystemTimeToFileTime(&then, &a) || !SystemTimeToFileTime(&now, &b))
        return 1e9;
    // A FILETIME counts 100 ns units split over two 32-bit halves. For example, high 1 and low 0
    // give 4294967296 units, which is 429.4967296 s.
    auto ticks = [](FILETIME f) { return (double(f.dwHighDateTime) * 4294967296.0 + f.dwLowDateTime) / 1e7; };
    // The day of the week must agree with the date.
    SYSTEMTIME round_trip;
    // SystemTimeToFileTime ignores wDayOfWeek. Converting back yields the real weekday, so a
    // stored weekday that does not match the date is rejected here.
    FileTimeToSystemTime(&a, &round_trip);
    if (round_trip.wDayOfWeek != then.wDayOfWeek)
        return 1e9;
    // Both times are local time, so the difference is the time since the award.
    return ticks(b) - ticks(a);
}

TEST_F(Riddle, ANewNicknameCreatesItsFileAndASecondAwardIsRefused)
{
    TestFolder folder;
    HWND riddle = nullptr;
    // A mixed-case answer is accepted, and a nickname with accented letters becomes the new file's
    // name.
    award("ChIfFrEs RoMaInS", folder.path("Zoé.bâtons"), &riddle);
    MessageBoxSeen box;
    ASSERT_TRUE(driver::wait_message_box(pid(), box));
    EXPECT_EQ(box.caption, "Contragulations !");
    EXPECT_EQ(box.text, "Zoé.bâtons vous avez désormais 1 bâton dans votre fichier à bâtons... "
                        "La course est lancé au meilleurs bâtonneurs !");
    ASSERT_TRUE(driver::press_ok(box));
    EXPECT_TRUE(closes(riddle));
    EXPECT_EQ(status(), right_answer_status);

    // Only the named file was created.
    EXPECT_EQ(folder.names(), std::set<std::string>{"Zoé.bâtons"});
    Bytes written = score_bytes::read_file(folder.path("Zoé.bâtons"));
    score_bytes::Parsed file = score_bytes::parse(written);
    ASSERT_TRUE(file.ok) << file.error;
    EXPECT_EQ(file.magic, "KX737");
    EXPECT_EQ(file.year, 2012);
    EXPECT_EQ(file.nickname, "Zoé.bâtons");
    ASSERT_EQ(file.entries.size(), 1u);
    EXPECT_EQ(file.entries[0].title, "Darezazedi Dentoplex");
    EXPECT_EQ(file.entries[0].riddle, "10 fois 10 = 30");
    EXPECT_EQ(file.entries[0].name, "Morvane");
    EXPECT_EQ(file.entries[0].answer, "ChIfFrEs RoMaInS");
    double age = seconds_since(file.entries[0].time);
    // The award time must fall within the last two minutes.
    EXPECT_GE(age, 0);
    EXPECT_LT(age, 120);

    // Again, with the same file: refused, not a byte changed.
    clear_status();
    // A second right answer to the same riddle, spelled differently, is refused.
    award("chiffre romain", folder.path("Zoé.bâtons"), &riddle);
    EXPECT_EQ(wait_status("Désolé seul 1 bâton par énigme est autorisé..."),
              "Désolé seul 1 bâton par énigme est autorisé...");
    EXPECT_TRUE(closes(riddle));
    EXPECT_TRUE(no_message_box());
    // The refused award leaves every byte unchanged.
    EXPECT_EQ(score_bytes::read_file(folder.path("Zoé.bâtons")), written);
    EXPECT_EQ(folder.names(), std::set<std::string>{"Zoé.bâtons"});
}

TEST_F(Riddle, AFileWithForeignEntriesGetsOneMore)
{
    TestFolder folder;
    // Builds a plain file with a "Bob" header, two foreign entries and a final zero byte, then
    // scrambles it.
    Bytes before = score_bytes::scramble(Plain::head("Bob").entry(foreign_entry).entry(foreign_entry).u8(0).bytes);
    score_bytes::write_file(folder.path("scores"), before);
    HWND riddle = nullptr;
    award("XXX", folder.path("scores"), &riddle);
    MessageBoxSeen box;
    ASSERT_TRUE(driver::wait_message_box(pid(), box));
    EXPECT_EQ(box.caption, "Contragulations !");
    // The total counts the two foreign entries plus the new one.
    EXPECT_EQ(box.text, "Bob + 1 bâton pour vous !\nVous avez au total : 3 bâtons !");
    ASSERT_TRUE(driver::press_ok(box));
    EXPECT_TRUE(closes(riddle));

    Bytes after = score_bytes::read_file(folder.path("scores"));
    score_bytes::Parsed file = score_bytes::parse(after);
    ASSERT_TRUE(file.ok) << file.error;
    EXPECT_EQ(file.nickname, "Bob");
    ASSERT_EQ(file.entries.size(), 3u);
    EXPECT_EQ(file.entries[0].title, "Autre Jeu");
    EXPECT_EQ(file.entries[2].title, "Darezazedi Dentoplex");
    EXPECT_EQ(file.entries[2].answer, "XXX");
    ASSERT_GT(after.size(), before.size());
    // Every byte of the old file except its final one is kept in place. The new entry therefore
    // follows the existing ones, and only the final byte may differ.
    EXPECT_TRUE(std::equal(before.begin(), before.end() - 1, after.begin()));
    EXPECT_EQ(folder.names(), std::set<std::string>{"scores"});
}

struct Refusal {
    const char *what;
    Bytes file;
    const char *status;
};

Bytes truncated_file()
{
    Bytes whole = score_bytes::scramble(Plain::head("Bob").entry(foreign_entry).u8(0).bytes);
    // Dropping the last 7 bytes cuts the foreign entry short.
    return Bytes(whole.begin(), whole.end() - 7);
}

TEST_F(Riddle, EveryRefusalLeavesTheFileAsItWas)
{
    const Refusal refusals[] = {
        {"another kind of file", {'%', 'P', 'D', 'F', '-', '1', '.', '4', '\n'},
         "Ce fichier n'est pas un fichier de bâtons ZUZ KX737..."},
        {"empty file", {}, "Ce fichier n'est pas un fichier de bâtons ZUZ KX737..."},
        {"year 2015", score_bytes::scramble(Plain::head("Bob", 2015).u8(0).bytes),
         "La version de ce programme ne supporte que les fichier de l'année 2012"},
        {"year 1999", score_bytes::scramble(Plain::head("Bob", 1999).u8(0).bytes),
         "Vous avez tentez de hacker le fichier malheuresement c'est ratée..."},
        {"truncated entry", truncated_file(), "Ce fichier de bâtons est abîmé ou tronqué, il n'a pas été modifié..."},
    };
    TestFolder folder;
    for (const Refusal &refusal : refusals) {
        SCOPED_TRACE(refusal.what);
        // Each case rewrites the same file, so a file left over from a previous case cannot hide a
        // write.
        score_bytes::write_file(folder.path("scores"), refusal.file);
        clear_status();
        HWND riddle = nullptr;
        award("xxx", folder.path("scores"), &riddle);
        EXPECT_EQ(wait_status(refusal.status), refusal.status);
        EXPECT_TRUE(closes(riddle));
        EXPECT_TRUE(no_message_box());
        // A refused award must leave the file byte-for-byte as it was.
        EXPECT_EQ(score_bytes::read_file(folder.path("scores")), refusal.file);
        EXPECT_EQ(folder.names(), std::set<std::string>{"scores"});
    }
}

TEST_F(Riddle, AFileThatCannotBeReadOrReplacedIsLeftAlone)
{
    TestFolder folder;
    Bytes before = score_bytes::scramble(Plain::head("Bob").entry(foreign_entry).u8(0).bytes);
    score_bytes::write_file(folder.path("scores"), before);

    // Held open by another program without sharing: it cannot be read.
    HANDLE held = CreateFileA(folder.path("scores").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    HWND riddle = nullptr;
    award("xxx", folder.path("scores"), &riddle);
    EXPECT_EQ(wait_status("Ce fichier ne peut pas être lu, il n'a pas été remplacé..."),
              "Ce fichier ne peut pas être lu, il n'a pas été remplacé...");
    EXPECT_TRUE(closes(riddle));
    // The handle is released only once the riddle has closed, so the app's whole attempt runs
    // while the file is locked.
    CloseHandle(held);
    EXPECT_EQ(score_bytes::read_file(folder.path("scores")), before);

    // Read-only: it can be read but not replaced.
    ASSERT_TRUE(SetFileAttributesA(folder.path("scores").c_str(), FILE_ATTRIBUTE_READONLY));
    clear_status();
    award("xxx", folder.path("scores"), &riddle);
    EXPECT_EQ(wait_status("Des forces occultes (Avast) empêche le fichier de s'écrire..."),
              "Des forces occultes (Avast) empêche le fichier de s'écrire...");
    EXPECT_TRUE(closes(riddle));
    EXPECT_TRUE(no_message_box());
    // Read-only is cleared again before the final checks.
    SetFileAttributesA(folder.path("scores").c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(score_bytes::read_file(folder.path("scores")), before);
    EXPECT_EQ(folder.names(), std::set<std::string>{"scores"});
}

} // namespace
