// The riddle and the award in the page: the portable reply and the
// portable award, with the score file handed over through Emscripten's
// in-memory file system (the script copies the user's file in and, after a
// success, the new bytes out).
#include <emscripten/emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "riddle/riddle_reply.h"
#include "riddle/score_award.h"
#include "web/wasm/web_reply.h"

static const int box_steps[] = {0, WEB_BOX_WARNING, WEB_BOX_INFORMATION, WEB_BOX_ERROR};

// " Je connais la réponse !" with `answer` (Windows-1252, `length` bytes).
extern "C" EMSCRIPTEN_KEEPALIVE void web_riddle_answer(char *answer, int length)
{
    RiddleReply reply;
    riddle_reply(answer, length, &reply);
    if (reply.box != RIDDLE_BOX_NONE)
        web_step(box_steps[reply.box], 0, reply.box_text, reply.box_caption);
    web_step(WEB_STATUS, 0, reply.status_text, nullptr);
    if (reply.award)
        web_step(WEB_AWARD, 0, nullptr, nullptr);
}

extern "C" EMSCRIPTEN_KEEPALIVE void web_riddle_lol(void)
{
    web_step(WEB_STATUS, 0, riddle_lol_status, nullptr);
}

// Records the bâton in the file at `path` (in the page's memory file
// system) for `answer` as typed, at `award_time` (a SYSTEMTIME's 16 bytes).
// Returns the outcome; the steps say what the user sees.
extern "C" EMSCRIPTEN_KEEPALIVE int web_award(const char *path, const char *answer, const uint8_t *award_time)
{
    char *message = nullptr;
    AwardOutcome outcome = award_baton_in_file(path, answer, award_time, &system_file_steps, &message);
    if (message)
        web_step(WEB_BOX_INFORMATION, 0, message, award_box_caption);
    else if (award_status_text(outcome))
        web_step(WEB_STATUS, 0, award_status_text(outcome), nullptr);
    free(message);
    return outcome;
}

extern "C" EMSCRIPTEN_KEEPALIVE int web_award_succeeded(int outcome)
{
    return outcome == AWARD_FILE_CREATED || outcome == AWARD_ENTRY_ADDED;
}

// The user's file could not be replaced with the new bytes.
extern "C" EMSCRIPTEN_KEEPALIVE void web_award_write_failed(void)
{
    web_step(WEB_STATUS, 0, award_status_text(AWARD_WRITE_FAILED), nullptr);
}
