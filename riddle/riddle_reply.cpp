/*
 * Turns a typed answer into the riddle dialog's reply as plain data: the kind of message box, its
 * text and caption, the status-line text, and whether the award flow follows. riddle_reply fills
 * the caller's RiddleReply with static strings only, so nothing in it needs freeing, and the
 * caller shows it.
 */
#include "riddle/riddle_reply.h"

#include "riddle/riddle_answer.h"

const char riddle_lol_status[] = "C'est tout ? pas de réponse plus constructive ?";
const char award_box_caption[] = "Contragulations !";

static const char too_short_text[] = "Stupid : Tu n'as rien entré...";

static void set_reply(RiddleReply *reply, RiddleBoxKind box, const char *box_text, const char *caption,
                      const char *status_text, bool award)
{
    reply->box = box;
    reply->box_text = box_text;
    reply->box_caption = caption;
    reply->status_text = status_text;
    reply->award = award;
}

void riddle_reply(char *answer, int length, RiddleReply *reply)
{
    // Fewer than two characters is no answer at all, whatever they are.
    if (length < 2) {
        // Decided before any judging, so a short answer is left as typed and is not lower-cased.
        set_reply(reply, RIDDLE_BOX_WARNING, too_short_text, "...", too_short_text, false);
        return;
    }
    switch (judge_riddle_answer(answer)) {
    case RIDDLE_RIGHT:
        set_reply(reply, RIDDLE_BOX_INFORMATION,
                  "Bien joué vous avez gagné 1 baton !\nSelectionnez maintenant le fichier où est crypté "
                  "votre nombre de bâtons... Si vous n'en n'avez pas encore indiquez juste votre surnom "
                  "il sera stocké dans le fichier créée !",
                  award_box_caption, "Bien joué vous avez gagné 1 bâton !", true);
        return;
    case RIDDLE_FORTY_TWO:
        // Joke replies have no box: the text and caption are null, and only the status line
        // speaks.
        set_reply(reply, RIDDLE_BOX_NONE, nullptr, nullptr, "Eh oh c'est pas le ZUZ Algebox ici !", false);
        return;
    case RIDDLE_HAP:
        set_reply(reply, RIDDLE_BOX_NONE, nullptr, nullptr, "Go R+V :hap:", false);
        return;
    default:
        set_reply(reply, RIDDLE_BOX_ERROR, "Mauvaise réponse...", "eh non...",
                  "Echec : Vous n'avez pas reussi à répondre...", false);
        return;
    }
}
