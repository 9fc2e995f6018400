// Recording a bâton in the score file at a path: read it (or start a new
// one), refuse what must be refused, append this program's entry and put the
// new contents in place whole. Portable; the Save dialog and the texts'
// windows are the award flow's.
#ifndef DENTOPLEX_SCORE_AWARD_H
#define DENTOPLEX_SCORE_AWARD_H

#include <stdint.h>
#include <stdio.h>

#include "riddle/score_file.h"
#include "riddle/whole_file.h"

// What this program writes in its entry.
#define AWARD_TITLE "Darezazedi Dentoplex"
#define AWARD_RIDDLE "10 fois 10 = 30"
#define AWARD_CREDITED_NAME "Morvane"

enum AwardOutcome {
    AWARD_FILE_CREATED,    // a new file with its one entry
    AWARD_ENTRY_ADDED,     // one entry more in an existing file
    AWARD_LATER_YEAR,      // refused: a file of 2013 to 2019
    AWARD_FORGED_YEAR,     // refused: any other year but 2012
    AWARD_NOT_SCORE_FILE,  // refused: not beginning with the magic
    AWARD_DAMAGED_FILE,    // refused: ends too early or lies about a length
    AWARD_ALREADY_AWARDED, // refused: this program's entry is there
    AWARD_UNREADABLE_FILE, // refused: it exists but cannot be opened to read
    AWARD_CANNOT_WRITE,    // nothing could be written beside it or put in place
    AWARD_WRITE_FAILED     // the new contents could not be written whole
};

// The file name after the path's last '\' or '/', extension included.
const char *nickname_of_path(const char *path);

// Records one bâton for `answer` (as typed) at `award_time` in the file at
// path. The new contents go to a temporary file beside it, which replaces
// the file only once written whole and on the disk: on every refusal or
// failure the file keeps its former bytes (or is not created), and so it
// does when the process ends at any point. Temporary files that an earlier
// run left behind are stepped over, never reused or removed. On success *message is the
// text of the congratulation box (malloc'd, the caller frees it; null when
// memory ran short), otherwise null.
AwardOutcome award_baton_in_file(const char *path, const char *answer,
                                 const uint8_t award_time[SCORE_TIME_SIZE], const WholeFileSteps *steps,
                                 char **message);

// The status-line text of a refusal or failure; null for the two successes.
const char *award_status_text(AwardOutcome outcome);

#endif
