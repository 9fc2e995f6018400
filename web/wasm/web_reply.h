// Hands what a C++ procedure decided to the page's script, in order: each
// step is a kind and a text (Windows-1252), which the script turns into a
// message box, a status line, a field. The script shows them one after the
// other, waiting for each box to close, as the Windows program would.
#ifndef DENTOPLEX_WEB_REPLY_H
#define DENTOPLEX_WEB_REPLY_H

enum WebStepKind {
    WEB_BOX_WARNING = 1,
    WEB_BOX_INFORMATION = 2,
    WEB_BOX_ERROR = 3,
    WEB_STATUS = 4,
    WEB_RESULT = 5,   // index: the result field
    WEB_GEARS = 6,    // the panel's gears were set
    WEB_AWARD = 7,    // the award flow follows
};

// caption is for boxes only; null elsewhere.
void web_step(int kind, int index, const char *text, const char *caption);

#endif
