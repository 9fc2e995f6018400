// Recording a bâton in the score file at a path, through the file steps it is
// given (this platform's are in system_file_steps.cpp, the write in
// whole_file.cpp).
#include "riddle/score_award.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// Keeps what follows the last '\\' or '/'. "C:\\b\\bob.txt" gives "bob.txt", a path without
// separators comes back whole, and one that ends in a separator gives an empty name.
const char *nickname_of_path(const char *path)
{
    const char *name = path;
    for (const char *c = path; *c; c++)
        if (*c == '\\' || *c == '/')
            name = c + 1;
    return name;
}

// Adapts the score writer to the untyped callback that write_whole_file takes.
static int write_score(FILE *file, const void *score)
{
    return write_score_file(file, (const ScoreFile *)score);
}

// The success outcome is passed in, so creating and adding share this helper. Any result other
// than written or write failed counts as unable to write.
static AwardOutcome write_in_place(const WholeFileSteps *steps, const char *path, const ScoreFile *score,
                                   AwardOutcome success)
{
    switch (write_whole_file(steps, path, write_score, score)) {
    case WHOLE_FILE_WRITTEN:
        return success;
    case WHOLE_FILE_WRITE_FAILED:
        return AWARD_WRITE_FAILED;
    default:
        return AWARD_CANNOT_WRITE;
    }
}

static int holds_own_entry(const ScoreFile *score)
{
    // Length without the terminator. A title must match in both length and bytes, so a longer
    // title that starts the same way does not count.
    static const uint32_t title_length = sizeof AWARD_TITLE - 1;
    for (uint32_t i = 0; i < score->entry_count; i++) {
        const ScoreString *title = &score->entries[i].title;
        if (title->length == title_length && memcmp(title->bytes, AWARD_TITLE, title_length) == 0)
            return 1;
    }
    return 0;
}

static AwardOutcome refusal_of_read(int result)
{
    switch (result) {
    case SCORE_READ_LATER_YEAR:
        return AWARD_LATER_YEAR;
    case SCORE_READ_FORGED_YEAR:
        return AWARD_FORGED_YEAR;
    case SCORE_READ_NOT_SCORE_FILE:
        return AWARD_NOT_SCORE_FILE;
    // Any read result without a refusal of its own counts as a damaged file.
    default:
        return AWARD_DAMAGED_FILE;
    }
}

// Joins three strings into one allocation that the caller frees; it returns null when allocation
// fails.
static char *joined(const char *first, const char *second, const char *third)
{
    size_t a = strlen(first), b = strlen(second), c = strlen(third);
    char *text = (char *)malloc(a + b + c + 1);
    if (text) {
        memcpy(text, first, a);
        memcpy(text + a, second, b);
        memcpy(text + a + b, third, c + 1);
    }
    return text;
}

static char *congratulation(AwardOutcome outcome, const ScoreFile *score)
{
    // A nickname holding a zero byte shows up to it.
    const char *nickname = score->nickname.bytes ? score->nickname.bytes : "";
    // A new file gets fixed text with no count.
    if (outcome == AWARD_FILE_CREATED)
        return joined(nickname,
                      " vous avez désormais 1 bâton dans votre fichier à bâtons... "
                      "La course est lancé au meilleurs bâtonneurs !",
                      "");
    // The total is the score's entry count at the time of writing.
    char total[32];
    snprintf(total, sizeof total, "%lu bâtons !", (unsigned long)score->entry_count);
    return joined(nickname, " + 1 bâton pour vous !\nVous avez au total : ", total);
}

AwardOutcome award_baton_in_file(const char *path, const char *answer,
                                 const uint8_t award_time[SCORE_TIME_SIZE], const WholeFileSteps *steps,
                                 char **message)
{
    *message = NULL;
    // Zero-initialised, so the nickname stays null unless a read or a start sets it, and
    // congratulation handles that null.
    ScoreFile score = {};
    AwardOutcome outcome;
    // Reads first: an existing score is added to, and a missing one is created.
    FILE *file = fopen(path, "rb");
    if (file) {
        int read = read_score_file(file, &score);
        // Closed before writing, so the whole-file write can replace the path.
        fclose(file);
        // The checks run in order, a bad read and then an existing award; each one ends the call
        // without writing.
        if (read != SCORE_READ_OK)
            outcome = refusal_of_read(read);
        else if (holds_own_entry(&score))
            outcome = AWARD_ALREADY_AWARDED;
        else if (append_score_entry(&score, AWARD_TITLE, AWARD_RIDDLE, AWARD_CREDITED_NAME, answer, award_time) != 0)
            outcome = AWARD_WRITE_FAILED;
        else
            outcome = write_in_place(steps, path, &score, AWARD_ENTRY_ADDED);
    } else if (errno != ENOENT) {
        // It is there but cannot be read (locked, no access): never replace it.
        outcome = AWARD_UNREADABLE_FILE;
    } else if (start_score_file(&score, nickname_of_path(path)) != 0 ||
               append_score_entry(&score, AWARD_TITLE, AWARD_RIDDLE, AWARD_CREDITED_NAME, answer, award_time) != 0) {
        // Building the new score in memory failed, so nothing was written.
        outcome = AWARD_WRITE_FAILED;
    } else {
        outcome = write_in_place(steps, path, &score, AWARD_FILE_CREATED);
    }
    // Only the two success outcomes get a message, and the caller frees it.
    if (outcome == AWARD_FILE_CREATED || outcome == AWARD_ENTRY_ADDED)
        *message = congratulation(outcome, &score);
    // Released on every path, including those where nothing was read into the zero-initialised
    // score.
    release_score_file(&score);
    return outcome;
}

const char *award_status_text(AwardOutcome outcome)
{
    switch (outcome) {
    case AWARD_LATER_YEAR:
        return "La version de ce programme ne supporte que les fichier de l'année 2012";
    case AWARD_FORGED_YEAR:
        return "Vous avez tentez de hacker le fichier malheuresement c'est ratée...";
    case AWARD_NOT_SCORE_FILE:
        return "Ce fichier n'est pas un fichier de bâtons ZUZ KX737...";
    case AWARD_DAMAGED_FILE:
        return "Ce fichier de bâtons est abîmé ou tronqué, il n'a pas été modifié...";
    case AWARD_ALREADY_AWARDED:
        return "Désolé seul 1 bâton par énigme est autorisé...";
    case AWARD_UNREADABLE_FILE:
        return "Ce fichier ne peut pas être lu, il n'a pas été remplacé...";
    case AWARD_CANNOT_WRITE:
        return "Des forces occultes (Avast) empêche le fichier de s'écrire...";
    case AWARD_WRITE_FAILED:
        return "L'écriture du fichier a échoué, rien n'a été enregistré...";
    default:
        // Success outcomes have no status text, so the caller shows the congratulation box
        // instead.
        return NULL;
    }
}
