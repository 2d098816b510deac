#include "game/decor/sky_obj_move.h"

#include "platform/core/time.h"

namespace bl {

namespace {
constexpr float kAtEnd = 0.01f;
}

void SkyObj_Move::OnEnable() {
    atStart = true;
    startPosition = transform().localPosition();
    endPosition = {startPosition.x, startPosition.y, MOVE_TO_Z_POS};
}

void SkyObj_Move::Update() {
    const Vector3 p = transform().localPosition();
    // Standing on the near end wins: an object enabled at its far end keeps heading there.
    if (Vector3::Distance(p, startPosition) <= kAtEnd)
        atStart = true;
    else if (Vector3::Distance(p, endPosition) <= kAtEnd && atStart)
        atStart = false;
    const Vector3 goal = atStart ? endPosition : startPosition;
    transform().setLocalPosition(Vector3::MoveTowards(p, goal, movementSpeed * Time::deltaTime()));
}

void SkyObj_Move::describe(Fields<SkyObj_Move>& f) {
    f.field("movementSpeed", &SkyObj_Move::movementSpeed)
        .field("MOVE_TO_Z_POS", &SkyObj_Move::MOVE_TO_Z_POS);
}

}  // namespace bl
