/*
 * Turns ball hits into colour flips of obstacle groups, with an effect at the target. Target
 * answers every ball and can be hit again and again; OneHitTarget also answers runners, then
 * destroys itself. Balls of both sides count as hits, but only those tagged Ball earn the sound
 * and vibration.
 */
#include "game/obstacles/target.h"

#include "game/audio/sound_manager.h"
#include "game/audio/vibration.h"
#include "game/common/spawn.h"
#include "game/common/vocabulary.h"
#include "platform/core/scene.h"

namespace bl {

namespace {
bool isBall(const GameObject& o) {
    return o.compareTag(tags::Ball) || o.compareTag(tags::EnemyBall);
}
}  // namespace

void Target::showHitEffect() const {
    spawnTemplate(templates::Magic_Goal, transform().position(), Quaternion::identity());
}

void Target::rewardPlayerHit() {
    if (Sound_Manager::instance) Sound_Manager::instance->TargetSuccess_Sound();
    vibrateIfAllowed(HapticKind::Success);
}

void Target::OnCollisionEnter(Collision& collision) {
    if (!collision.gameObject) return;
    const GameObject& other = *collision.gameObject;
    if (isBall(other)) {
        obstacleSystem->ChangeState();
        // Both calls toggle, so groups that start in opposite colours stay opposite after this
        // hit.
        if (obstacleSystem_2) obstacleSystem_2->ChangeState_2();
        showHitEffect();
    }
    if (other.compareTag(tags::Ball)) rewardPlayerHit();
}

void Target::describe(Fields<Target>& f) {
    describeTarget(f);
}

std::string Target::validate(const Target& t) {
    return t.obstacleSystem ? std::string()
                            : "obstacleSystem is required (the group the target flips)";
}

void OneHitTarget::OnCollisionEnter(Collision& collision) {
    if (spent_ || !collision.gameObject) return;
    const GameObject& other = *collision.gameObject;
    const bool runner = other.compareTag(tags::Player) || other.compareTag(tags::Enemy);
    // Other contacts leave before spent_ is set, so they don't use up the single hit.
    if (!isBall(other) && !runner) return;
    spent_ = true;
    showHitEffect();
    obstacleSystem->ChangeState();
    // Comes after the effect, which reads this object's position.
    Destroy(gameObject());
    if (other.compareTag(tags::Ball)) rewardPlayerHit();
}

void OneHitTarget::describe(Fields<OneHitTarget>& f) {
    describeTarget(f);
}

}  // namespace bl
