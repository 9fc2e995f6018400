// What the riddle dialog answers, without the dialog: for an answer as
// typed, the message box (if any), the status-line text and whether the
// award flow follows. The Windows dialog and the web page show the same.
// Portable: no windows.h.
#ifndef DENTOPLEX_RIDDLE_REPLY_H
#define DENTOPLEX_RIDDLE_REPLY_H

enum RiddleBoxKind { RIDDLE_BOX_NONE, RIDDLE_BOX_WARNING, RIDDLE_BOX_INFORMATION, RIDDLE_BOX_ERROR };

struct RiddleReply {
    RiddleBoxKind box;
    const char *box_text;     // null without a box
    const char *box_caption;
    const char *status_text;  // always set
    bool award;               // a right answer: the award flow follows, then the dialog closes
};

// The status text of " lol", which closes the dialog.
extern const char riddle_lol_status[];
// Caption of the box that shows the award's congratulations.
extern const char award_box_caption[];

// The reply to `answer`, `length` bytes as typed (Windows-1252). The text is
// lower-cased in place.
void riddle_reply(char *answer, int length, RiddleReply *reply);

#endif
