#include "game/runner/new_player_controller.h"

#include "platform/animation.h"

namespace bl {

namespace {
constexpr int kAimLayer = 1;
}  // namespace

// Angles are read afresh before each test, so a yaw fix and a pitch fix in one frame both
// land. The bands around 100..200 degrees are left alone on purpose: an aim is never turned
// that far round.
void NewPlayerController::Update() {
    Transform& aim = *startpos;
    Vector3 e = aim.eulerAngles();
    if (e.y > 22.0f && e.y < 100.0f) aim.setLocalEulerAngles({e.x, 22.0f, e.z});
    e = aim.eulerAngles();
    if (e.y > 200.0f && e.y < 315.0f) aim.setLocalEulerAngles({e.x, 315.0f, e.z});
    e = aim.eulerAngles();
    if (e.x > 10.0f && e.x < 100.0f) aim.setLocalEulerAngles({10.0f, e.y, e.z});
    e = aim.eulerAngles();
    if (e.x > 200.0f && e.x < 335.0f) aim.setLocalEulerAngles({335.0f, e.y, e.z});
}

void NewPlayerController::touchDownfun() {
    if (Animator* a = gameObject().getComponent<Animator>()) a->SetLayerWeight(kAimLayer, 1.0f);
}

void NewPlayerController::touchUpfun() {
    if (Animator* a = gameObject().getComponent<Animator>()) a->SetLayerWeight(kAimLayer, 0.0f);
}

void NewPlayerController::describe(Fields<NewPlayerController>& f) {
    f.field("startpos", &NewPlayerController::startpos)
        .method("touchDownfun", &NewPlayerController::touchDownfun)
        .method("touchUpfun", &NewPlayerController::touchUpfun);
}

std::string NewPlayerController::validate(const NewPlayerController& c) {
    return c.startpos ? std::string() : "startpos is required (the aiming object to limit)";
}

}  // namespace bl
