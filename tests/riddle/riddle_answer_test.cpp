// The answer check without the dialog: the three accepted answers in any
// ASCII letter case, the two joke answers, and everything near them.
#include <gtest/gtest.h>

#include <string>

#include "riddle/riddle_answer.h"

namespace {

TEST(AsciiLowercase, FoldsOnlyTheLettersAToZ)
{
    // Bytes 1 to 255 go into one string with no zero byte among them, so folded[b - 1] holds what
    // became of byte b.
    std::string all;
    for (int b = 1; b < 256; b++)
        all.push_back(char(b));
    std::string folded = all;
    ascii_lowercase(folded.data());
    for (int b = 1; b < 256; b++) {
        // Only 'A' to 'Z' may change, each by adding 0x20, so 'A' (0x41) must become 'a' (0x61),
        // while '@' (0x40), '[' (0x5B) and every byte from 0x80 up must stay as they are.
        unsigned char expected = b >= 'A' && b <= 'Z' ? b + 0x20 : b;
        EXPECT_EQ((unsigned char)folded[b - 1], expected) << "byte " << b;
    }
}

// Pairs an input exactly as typed with the verdict it must get.
struct AnswerCase {
    const char *typed;
    RiddleVerdict verdict;
};

class JudgeRiddleAnswer : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(JudgeRiddleAnswer, GivesTheVerdict)
{
    // judge_riddle_answer gets a writable copy because it may lower-case the buffer in place, as
    // LeavesTheAnswerLowerCased shows.
    std::string copy = GetParam().typed;
    EXPECT_EQ(judge_riddle_answer(copy.data()), GetParam().verdict);
}

// Matching is exact once letters are folded: leading or trailing spaces, doubled or missing spaces
// and extra characters all give RIDDLE_WRONG, while "chiffre" and "romain" may each be singular or
// plural.
INSTANTIATE_TEST_SUITE_P(Answers, JudgeRiddleAnswer,
    ::testing::Values(
        AnswerCase{"xxx", RIDDLE_RIGHT},
        AnswerCase{"XxX", RIDDLE_RIGHT},
        AnswerCase{"chiffres romains", RIDDLE_RIGHT},
        AnswerCase{"Chiffre Romain", RIDDLE_RIGHT},
        AnswerCase{"CHIFFRES ROMAINS", RIDDLE_RIGHT},
        AnswerCase{"xxx ", RIDDLE_WRONG},
        AnswerCase{" xxx", RIDDLE_WRONG},
        AnswerCase{"chiffres  romains", RIDDLE_WRONG},
        AnswerCase{"chiffresromains", RIDDLE_WRONG},
        AnswerCase{"xx", RIDDLE_WRONG},
        AnswerCase{"xxxx", RIDDLE_WRONG},
        AnswerCase{"30", RIDDLE_WRONG},
        AnswerCase{"  ", RIDDLE_WRONG},
        // "É" (0xC9) is no ASCII capital: it stays, so the answer is wrong.
        AnswerCase{"chiffre \xC9romain", RIDDLE_WRONG},
        AnswerCase{"42", RIDDLE_FORTY_TWO},
        AnswerCase{"42 ", RIDDLE_WRONG},
        AnswerCase{"hap", RIDDLE_HAP},
        AnswerCase{"HAP", RIDDLE_HAP},
        AnswerCase{"Hap", RIDDLE_HAP},
        AnswerCase{"hap!", RIDDLE_WRONG}));

// The folding shows in the caller's buffer after the call, not only in the verdict.
TEST(JudgeRiddleAnswer, LeavesTheAnswerLowerCased)
{
    std::string copy = "ChIfFrE RoMaIn";
    judge_riddle_answer(copy.data());
    EXPECT_EQ(copy, "chiffre romain");
}

} // namespace
