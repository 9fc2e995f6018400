// The riddle's answer check, without the dialog.
#include "riddle/riddle_answer.h"

#include <string.h>

// These are compared after lower-casing, so each entry must itself be lower-case to ever match.
static const char *const accepted_answers[] = {"xxx", "chiffres romains", "chiffre romain"};

void ascii_lowercase(char *text)
{
    // Adding 0x20 turns 'A' (0x41) into 'a' (0x61).
    for (; *text; text++)
        if (*text >= 'A' && *text <= 'Z')
            *text = (char)(*text + 0x20);
}

RiddleVerdict judge_riddle_answer(char *answer)
{
    // Lower-casing first means "XXX" and "Chiffres Romains" are accepted too.
    ascii_lowercase(answer);
    for (const char *accepted : accepted_answers)
        if (strcmp(answer, accepted) == 0)
            return RIDDLE_RIGHT;
    if (strcmp(answer, "42") == 0)
        return RIDDLE_FORTY_TWO;
    if (strcmp(answer, "hap") == 0)
        return RIDDLE_HAP;
    return RIDDLE_WRONG;
}
