// Recording a bâton in the score file at a path.
#include "riddle/score_award.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

const char *nickname_of_path(const char *path)
{
    const char *name = path;
    for (const char *c = path; *c; c++)
        if (*c == '\\' || *c == '/')
            name = c + 1;
    return name;
}

// Creates a file beside path that did not exist before (never someone's
// "x.tmp"), open for writing; *temp_path is malloc'd.
static FILE *open_temp_beside(const char *path, char **temp_path)
{
    size_t room = strlen(path) + 16;
    char *name = (char *)malloc(room);
    if (!name)
        return NULL;
    for (int attempt = 0; attempt < 100; attempt++) {
        if (attempt == 0)
            snprintf(name, room, "%s.tmp", path);
        else
            snprintf(name, room, "%s.%d.tmp", path, attempt);
#ifdef _WIN32
        int fd = _open(name, _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
        int fd = open(name, O_WRONLY | O_CREAT | O_EXCL, 0666);
#endif
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            break;
        }
#ifdef _WIN32
        FILE *file = _fdopen(fd, "wb");
#else
        FILE *file = fdopen(fd, "wb");
#endif
        if (file) {
            *temp_path = name;
            return file;
        }
#ifdef _WIN32
        _close(fd);
#else
        close(fd);
#endif
        remove(name);
        break;
    }
    free(name);
    return NULL;
}

static AwardOutcome write_in_place(const char *path, const ScoreFile *score, ReplaceFileStep replace,
                                   AwardOutcome success)
{
    char *temp_path = NULL;
    FILE *file = open_temp_beside(path, &temp_path);
    if (!file)
        return AWARD_CANNOT_WRITE;
    int failed = write_score_file(file, score) != 0;
    // On the disk before it takes the old file's place, or a power cut could
    // leave an empty file under the old name.
#ifdef _WIN32
    if (!failed && _commit(_fileno(file)) != 0)
        failed = 1;
#else
    if (!failed && fsync(fileno(file)) != 0)
        failed = 1;
#endif
    if (fclose(file) != 0)
        failed = 1;
    AwardOutcome outcome = success;
    if (failed)
        outcome = AWARD_WRITE_FAILED;
    else if (!replace(temp_path, path))
        outcome = AWARD_CANNOT_WRITE;
    if (outcome != success)
        remove(temp_path);
    free(temp_path);
    return outcome;
}

static int holds_own_entry(const ScoreFile *score)
{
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
    default:
        return AWARD_DAMAGED_FILE;
    }
}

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
    if (outcome == AWARD_FILE_CREATED)
        return joined(nickname,
                      " vous avez désormais 1 bâton dans votre fichier à bâtons... "
                      "La course est lancé au meilleurs bâtonneurs !",
                      "");
    char total[32];
    snprintf(total, sizeof total, "%lu bâtons !", (unsigned long)score->entry_count);
    return joined(nickname, " + 1 bâton pour vous !\nVous avez au total : ", total);
}

AwardOutcome award_baton_in_file(const char *path, const char *answer,
                                 const uint8_t award_time[SCORE_TIME_SIZE], ReplaceFileStep replace,
                                 char **message)
{
    *message = NULL;
    ScoreFile score = {};
    AwardOutcome outcome;
    FILE *file = fopen(path, "rb");
    if (file) {
        int read = read_score_file(file, &score);
        fclose(file);
        if (read != SCORE_READ_OK)
            outcome = refusal_of_read(read);
        else if (holds_own_entry(&score))
            outcome = AWARD_ALREADY_AWARDED;
        else if (append_score_entry(&score, AWARD_TITLE, AWARD_RIDDLE, AWARD_CREDITED_NAME, answer, award_time) != 0)
            outcome = AWARD_WRITE_FAILED;
        else
            outcome = write_in_place(path, &score, replace, AWARD_ENTRY_ADDED);
    } else if (errno != ENOENT) {
        // It is there but cannot be read (locked, no access): never replace it.
        outcome = AWARD_UNREADABLE_FILE;
    } else if (start_score_file(&score, nickname_of_path(path)) != 0 ||
               append_score_entry(&score, AWARD_TITLE, AWARD_RIDDLE, AWARD_CREDITED_NAME, answer, award_time) != 0) {
        outcome = AWARD_WRITE_FAILED;
    } else {
        outcome = write_in_place(path, &score, replace, AWARD_FILE_CREATED);
    }
    if (outcome == AWARD_FILE_CREATED || outcome == AWARD_ENTRY_ADDED)
        *message = congratulation(outcome, &score);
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
        return NULL;
    }
}
