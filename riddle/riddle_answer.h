// The riddle's answer check, without the dialog: "10 fois 10 = 30" holds in
// Roman numerals (X fois X = XXX).
#ifndef DENTOPLEX_RIDDLE_ANSWER_H
#define DENTOPLEX_RIDDLE_ANSWER_H

enum RiddleVerdict {
    RIDDLE_RIGHT,
    RIDDLE_FORTY_TWO, // "42": a joke reply of its own
    RIDDLE_HAP,       // "hap": a joke reply of its own
    RIDDLE_WRONG
};

// Lower-cases 'A' to 'Z' in place; every other byte (accented capitals of
// Windows-1252 included) stays as it is.
void ascii_lowercase(char *text);
// Lower-cases the answer in place, then compares it whole, byte for byte:
// no trimming, so a stray space makes it wrong.
RiddleVerdict judge_riddle_answer(char *answer);

#endif
