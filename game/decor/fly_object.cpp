#include "game/decor/fly_object.h"

#include "platform/core/time.h"

namespace bl {

namespace {
constexpr float kTurnEvery = 30.0f;
constexpr float kHeadingLeft = -90.0f;
constexpr float kHeadingRight = 90.0f;
}  // namespace

void Fly_Object::OnEnable() {
    // Turning the behaviour off and on again keeps its sequence alive; one turn timer only.
    StopAllSequences();
    StartSequence(DelayFor_Turn());
}

Sequence Fly_Object::DelayFor_Turn() {
    for (;;) {
        co_await Seconds(kTurnEvery);
        IS_LEFT = !IS_LEFT;
    }
}

void Fly_Object::Update() {
    transform().setEulerAngles({0.0f, IS_LEFT ? kHeadingLeft : kHeadingRight, 0.0f});
    transform().Translate(transform().forward() * (speed * Time::deltaTime()));
}

void Fly_Object::describe(Fields<Fly_Object>& f) {
    f.field("speed", &Fly_Object::speed).field("IS_LEFT", &Fly_Object::IS_LEFT);
}

}  // namespace bl
