/*
 * Holds one group's colour and passes changes to its obstacle and two sets of painted parts. Awake
 * stores the designed colour, and each enabling starts a timed return to it. Both ChangeState
 * methods flip the flag before SetMaterials, which reads it to choose the paint; ChangeState_2
 * leaves the obstacle untold.
 */
#include "game/obstacles/obstacle_system.h"

namespace bl {

namespace {
void paint(const std::vector<Ref<MeshRenderer>>& parts, bool red, Material* redMat,
           Material* greenMat) {
    // A red group without a red material shows its green one; with neither it keeps its look.
    Material* m = red && redMat ? redMat : greenMat;
    if (!m) return;
    for (const auto& r : parts)
        if (r) r->setMaterial(m);
}
}  // namespace

void ObstacleSystem::Awake() {
    // Kept apart from the live flag, so flips during play don't alter the colour that
    // Wait_Reset_Default restores.
    TMP_VAL = isCurrentlyRed;
}

void ObstacleSystem::OnEnable() {
    StartSequence(Wait_Reset_Default());
}

// A flip in the first 0.2 seconds is overwritten by the stored colour. One in the 0.1 seconds
// after that survives, because the last steps read the live flag.
Sequence ObstacleSystem::Wait_Reset_Default() {
    co_await Seconds(0.2f);
    isCurrentlyRed = TMP_VAL;
    co_await Seconds(0.1f);
    obstacle->ChangeState(isCurrentlyRed);
    SetMaterials();
}

void ObstacleSystem::ChangeState() {
    isCurrentlyRed = !isCurrentlyRed;
    obstacle->ChangeState(isCurrentlyRed);
    SetMaterials();
}

void ObstacleSystem::ChangeState_2() {
    isCurrentlyRed = !isCurrentlyRed;
    SetMaterials();
}

void ObstacleSystem::SetMaterials() {
    paint(body, isCurrentlyRed, redColor, greenColor);
    paint(body_2, isCurrentlyRed, B2_redColor, B2_greenColor);
}

void ObstacleSystem::describe(Fields<ObstacleSystem>& f) {
    f.field("isCurrentlyRed", &ObstacleSystem::isCurrentlyRed)
        .field("body", &ObstacleSystem::body)
        .field("greenColor", &ObstacleSystem::greenColor)
        .field("redColor", &ObstacleSystem::redColor)
        .field("obstacle", &ObstacleSystem::obstacle)
        .field("body_2", &ObstacleSystem::body_2)
        .field("B2_greenColor", &ObstacleSystem::B2_greenColor)
        .field("B2_redColor", &ObstacleSystem::B2_redColor)
        .method("ChangeState", &ObstacleSystem::ChangeState)
        .method("ChangeState_2", &ObstacleSystem::ChangeState_2);
}

// ChangeState and Wait_Reset_Default call the obstacle without a null check and rely on this rule.
std::string ObstacleSystem::validate(const ObstacleSystem& s) {
    return s.obstacle
               ? std::string()
               : "obstacle is required (a plain Obstacle serves a group with nothing to move)";
}

}  // namespace bl
