// One award through the program's procedure with the tests' fixed time,
// its outcome and congratulation kept as values.
#pragma once

#include <cstdlib>
#include <string>

#include "riddle/score_award.h"
#include "score_bytes.h"

namespace award_call {

inline const score_bytes::Time award_time{2026, 12, 6, 12, 22, 14, 31, 250};

struct Award {
    AwardOutcome outcome;
    std::string message;
    bool has_message;
};

inline Award award(const std::string &path, const std::string &answer,
                   const WholeFileSteps *steps = &system_file_steps)
{
    uint8_t time[16];
    for (int i = 0; i < 8; i++) {
        time[2 * i] = uint8_t(award_time[size_t(i)]);
        time[2 * i + 1] = uint8_t(award_time[size_t(i)] >> 8);
    }
    char *message = nullptr;
    Award result{award_baton_in_file(path.c_str(), answer.c_str(), time, steps, &message), "", message != nullptr};
    if (message)
        result.message = message;
    std::free(message);
    return result;
}

} // namespace award_call
