// What the riddle answers, whichever front end shows it: the box (kind,
// caption, text), the status line and whether the award follows.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "riddle/riddle_reply.h"

namespace {

// The same text serves as both box text and status line when the input is too short.
const char too_short[] = "Stupid : Tu n'as rien entré...";

// A null caption means no box, and then box_text must be null too; a caption with a null text only
// requires the box text to be non-null.
struct ReplyCase {
    const char *typed;
    RiddleBoxKind box;
    const char *caption;   // null: no box
    const char *text;
    const char *status;
    bool award;
};

// The empty and one-character rows show that input that short gets the warning before any judging,
// while "xxx " (four characters) is judged and gets the error box.
const ReplyCase reply_cases[] = {
    {"", RIDDLE_BOX_WARNING, "...", too_short, too_short, false},
    {"X", RIDDLE_BOX_WARNING, "...", too_short, too_short, false},
    {"XXX", RIDDLE_BOX_INFORMATION, "Contragulations !", nullptr, "Bien joué vous avez gagné 1 bâton !", true},
    {"Chiffres Romains", RIDDLE_BOX_INFORMATION, "Contragulations !", nullptr, "Bien joué vous avez gagné 1 bâton !", true},
    {"42", RIDDLE_BOX_NONE, nullptr, nullptr, "Eh oh c'est pas le ZUZ Algebox ici !", false},
    {"HAP", RIDDLE_BOX_NONE, nullptr, nullptr, "Go R+V :hap:", false},
    {"xxx ", RIDDLE_BOX_ERROR, "eh non...", "Mauvaise réponse...", "Echec : Vous n'avez pas reussi à répondre...", false},
    {"100", RIDDLE_BOX_ERROR, "eh non...", "Mauvaise réponse...", "Echec : Vous n'avez pas reussi à répondre...", false},
};

class RiddleReplies : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(RiddleReplies, GiveTheBoxTheStatusAndTheAward)
{
    const ReplyCase &c = GetParam();
    std::string answer = c.typed;
    RiddleReply reply;
    // The length comes from the typed text and is passed beside the buffer, so riddle_reply gets
    // both the writable answer and its size.
    riddle_reply(answer.data(), (int)std::strlen(c.typed), &reply);
    EXPECT_EQ(reply.box, c.box);
    // Only rows that expect a box check its caption and text. The right-answer rows leave the text
    // unchecked here because RightAnswerBoxTellsWhatToDoNext checks it.
    if (c.caption) {
        EXPECT_STREQ(reply.box_caption, c.caption);
        ASSERT_NE(reply.box_text, nullptr);
        if (c.text) {
            EXPECT_STREQ(reply.box_text, c.text);
        }
    } else {
        EXPECT_EQ(reply.box_text, nullptr);
    }
    EXPECT_STREQ(reply.status_text, c.status);
    EXPECT_EQ(reply.award, c.award);
}

INSTANTIATE_TEST_SUITE_P(Answers, RiddleReplies, ::testing::ValuesIn(reply_cases));

TEST(RiddleReplies, RightAnswerBoxTellsWhatToDoNext)
{
    char answer[] = "xxx";
    RiddleReply reply;
    riddle_reply(answer, 3, &reply);
    std::string text = reply.box_text;
    // rfind with position 0 can only match at the start, so comparing the result with 0 tests that
    // the box text begins with this prefix, whatever follows it.
    EXPECT_EQ(text.rfind("Bien joué vous avez gagné 1 baton !\nSelectionnez maintenant le fichier", 0), 0u);
}

}  // namespace
