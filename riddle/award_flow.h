// The award flow after a right answer: the Save dialog, the score file and
// the texts that tell how it went.
#ifndef DENTOPLEX_AWARD_FLOW_H
#define DENTOPLEX_AWARD_FLOW_H

#include <windows.h>

void award_baton(HWND riddle_dialog, HWND main_window);

#endif
