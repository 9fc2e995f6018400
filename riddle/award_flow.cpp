// The award flow: the Save dialog picks or names the score file, the
// portable part records the bâton, and this part tells the user.
#include "riddle/award_flow.h"

#include <commdlg.h>
#include <stdlib.h>
#include <string.h>

#include "resources/resource_ids.h"
#include "riddle/score_award.h"

// Without the members Windows 2000 added.
static const DWORD save_dialog_record_size = 76;

// Reads the answer field into a buffer sized from the text length plus the terminator. It returns
// null when allocation fails and an empty string when the read fails; the caller frees it.
static char *answer_as_typed(HWND riddle_dialog)
{
    int length = GetWindowTextLengthA(GetDlgItem(riddle_dialog, IDC_ANSWER));
    char *answer = (char *)malloc((size_t)length + 1);
    if (answer && GetDlgItemTextA(riddle_dialog, IDC_ANSWER, answer, length + 1) <= 0)
        answer[0] = 0;
    return answer;
}

void award_baton(HWND riddle_dialog, HWND main_window)
{
    // Pairs of display name and pattern, ending in a double zero; the literal's own terminator
    // supplies the second zero, and "*" lists every file.
    static const char filter[] = "Bâtons Files\0*\0";
    char path[MAX_PATH] = "";
    OPENFILENAMEA save = {};
    save.lStructSize = save_dialog_record_size;
    save.hwndOwner = riddle_dialog;
    save.lpstrFilter = filter;
    save.lpstrFile = path;
    save.nMaxFile = MAX_PATH;
    save.lpstrTitle = "Selectione le fichier des batons cryptées ou entre ton nom !";
    save.Flags = OFN_EXPLORER | OFN_HIDEREADONLY;
    // Cancel or a dialog error ends the flow with no reply.
    if (!GetSaveFileNameA(&save))
        return;

    char *answer = answer_as_typed(riddle_dialog);
    if (!answer) {
        SetDlgItemTextA(main_window, IDC_STATUS, award_status_text(AWARD_WRITE_FAILED));
        return;
    }
    SYSTEMTIME now;
    GetLocalTime(&now);
    uint8_t award_time[SCORE_TIME_SIZE];
    // The first SCORE_TIME_SIZE bytes of the local-time record become the entry's time.
    memcpy(award_time, &now, sizeof award_time);

    char *message = NULL;
    AwardOutcome outcome = award_baton_in_file(path, answer, award_time, &system_file_steps, &message);
    // Success gives a message and a box; any other outcome that has a text goes to the status
    // line.
    if (message)
        MessageBoxA(riddle_dialog, message, "Contragulations !", MB_ICONINFORMATION | MB_SETFOREGROUND);
    else if (award_status_text(outcome))
        SetDlgItemTextA(main_window, IDC_STATUS, award_status_text(outcome));
    free(message);
    free(answer);
}
