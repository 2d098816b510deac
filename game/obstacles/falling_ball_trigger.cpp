#include "game/obstacles/falling_ball_trigger.h"

#include "game/common/vocabulary.h"

namespace bl {

// Either runner sets it off, so a ball over the opponent's lane is a hazard for the opponent.
void Falling_Ball_Trigger::OnTriggerEnter(Collider& other) {
    if (dropped_ || !ball) return;
    const GameObject& o = other.gameObject();
    if (!o.compareTag(tags::Player) && !o.compareTag(tags::Enemy)) return;
    dropped_ = true;
    ball->isKinematic = false;
    ball->useGravity = true;
}

void Falling_Ball_Trigger::describe(Fields<Falling_Ball_Trigger>& f) {
    f.field("ball", &Falling_Ball_Trigger::ball);
}

std::string Falling_Ball_Trigger::validate(const Falling_Ball_Trigger& t) {
    return t.ball ? std::string() : "ball is required (the body that drops)";
}

}  // namespace bl
