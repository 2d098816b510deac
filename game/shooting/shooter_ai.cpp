#include "game/shooting/shooter_ai.h"

#include "game/common/vocabulary.h"
#include "game/runner/player.h"
#include "platform/core/time.h"

namespace bl {

void ShooterAI::OnTriggerStay(Collider& other) {
    const GameObject& object = other.gameObject();
    if (!object.compareTag(tags::Target)) return;
    Target* target = object.getComponent<Target>();
    // A "Target" without its behaviour or group is a scene fault; skip it rather than abort.
    if (!target || !target->GetObstacleSystem()) return;
    tempTarget = *target;
    const bool red = target->GetObstacleSystem()->GetIsCurrentlyRed();
    if (isLeftSide != red) return;
    Vector3 aim = object.transform().position();
    // The stray is drawn only for a throw that will happen, so waiting for a ball draws nothing.
    if (aimError > 0.0f && player && player->GetHaveBallNow() && !player->IS_DEAD_ANIM) {
        aim.x += Random::Range(-aimError, aimError);
        aim.y += Random::Range(-aimError, aimError);
    }
    ProcessShoot(aim);
}

// The throw's vertical part carries a third of the fall under gravity on top of the climb, so
// a mass-1 ball arrives a little below the target's centre.
void ShooterAI::ProcessShoot(Vector3 targetPos) {
    const Vector3 s = ballStarPos->position();
    const Vector3 g = Physics::gravity();
    const Vector3 v{2.0f * (targetPos.x - s.x) / kFlightFactor,
                    2.0f * (targetPos.y - s.y) / kFlightFactor + g.y / -3.0f,
                    2.0f * (targetPos.z - s.z) / kFlightFactor};
    player->ThrowBall(v, true);
}

void ShooterAI::describe(Fields<ShooterAI>& f) {
    f.field("isLeftSide", &ShooterAI::isLeftSide)
        .field("player", &ShooterAI::player)
        .field("ballStarPos", &ShooterAI::ballStarPos)
        .field("aimError", &ShooterAI::aimError);
}

std::string ShooterAI::validate(const ShooterAI& s) {
    if (!s.player) return "player is required (the runner that throws)";
    if (!s.ballStarPos) return "ballStarPos is required (the point the throw is aimed from)";
    if (!(s.aimError >= 0.0f && s.aimError <= 10.0f)) return "aimError must be 0..10 world units";
    return {};
}

}  // namespace bl
