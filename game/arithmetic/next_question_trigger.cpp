/*
 * Advances the shared question index when the runner passes, and stops at the last question.
 */
#include "game/arithmetic/next_question_trigger.h"

#include "game/arithmetic/maths_question_manager.h"
#include "game/common/vocabulary.h"

namespace bl {

void Next_Question_Trigger::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag(tags::Player)) return;
    Maths_Question_Manager* bank = Maths_Question_Manager::instance.get();
    if (!bank) return;
    const int n = bank->Current_Level_Question_Count();
    // With 5 questions, index 4 hides the label and stays put; an empty level hides it at once.
    if (bank->Cur_Q_NO >= n - 1) {
        if (bank->Question_TXT) bank->Question_TXT->gameObject().setActive(false);
        return;
    }
    bank->Cur_Q_NO += 1;
}

}  // namespace bl
