/*
 * Fills a door set's three labels from the question bank, shuffles its first two doors once, and
 * lets one answer through. Start writes the labels, then sets a repeating refresh, so a change of
 * question reaches sets already standing on the track.
 */
#include "game/arithmetic/door_answer_manage.h"

#include "game/arithmetic/maths_question_manager.h"
#include "platform/core/time.h"

namespace bl {

namespace {
constexpr int kDrawCount = 9;  // r is drawn from 0..8
}  // namespace

void Door_Answer_Manage::Start() {
    Set_Current_Answer();
    // The direct call above covers the first second; after that a new question shows within about
    // 0.1 s of game time.
    InvokeRepeating<&Door_Answer_Manage::Set_Current_Answer>(kFirstRefresh, kRefreshPeriod);
    Place_Doors(Random::Range(0, kDrawCount));
}

// Three of the nine draws favour Door_Obj[0]: r = 6 gives 6 % 3 == 0 and offsets it, while r = 7
// leaves 1 and offsets Door_Obj[1].
void Door_Answer_Manage::Place_Doors(int r) {
    if (Door_Obj.size() < 2 || !Door_Obj[0] || !Door_Obj[1]) return;
    GameObject& first = *Door_Obj[0];
    GameObject& second = *Door_Obj[1];
    const Vector3 offset{kOffsetPlaceX, 0.0f, 0.0f};
    const Vector3 origin{0.0f, 0.0f, 0.0f};
    if (r % 3 == 0) {
        first.transform().setLocalPosition(offset);
        second.transform().setLocalPosition(origin);
    } else {
        second.transform().setLocalPosition(offset);
        first.transform().setLocalPosition(origin);
    }
}

// Asking uses up the answer: the flag is never reset, so a caller must ask only when it will act
// on a true result.
bool Door_Answer_Manage::Take_Answer() {
    if (answered_) return false;
    answered_ = true;
    return true;
}

// Without a bank the labels keep their text, and the next repeat tries again.
void Door_Answer_Manage::Set_Current_Answer() {
    const Maths_Question_Manager* bank = Maths_Question_Manager::instance.get();
    if (!bank) return;
    if (txt_1) txt_1->text = bank->Current_Right_Answer();
    if (txt_2) txt_2->text = bank->Current_Wrong_Answer1();
    if (txt_3) txt_3->text = bank->Current_Wrong_Answer2();
}

void Door_Answer_Manage::describe(Fields<Door_Answer_Manage>& f) {
    f.field("txt_1", &Door_Answer_Manage::txt_1)
        .field("txt_2", &Door_Answer_Manage::txt_2)
        .field("txt_3", &Door_Answer_Manage::txt_3)
        .field("Door_Obj", &Door_Answer_Manage::Door_Obj)
        .method("Set_Current_Answer", &Door_Answer_Manage::Set_Current_Answer);
}

std::string Door_Answer_Manage::validate(const Door_Answer_Manage& d) {
    if (d.Door_Obj.size() < 2)
        return "Door_Obj needs at least 2 doors (entries 0 and 1 swap places), has " +
               std::to_string(d.Door_Obj.size());
    return {};
}

}  // namespace bl
