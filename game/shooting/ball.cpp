/*
 * Carries a ball from launch to removal: the launching code unfreezes it and starts its timer, a
 * contact can stop it by making its body kinematic, and the timer destroys it. The enemy variant
 * replaces the contact handling and leaves rigidbody empty, so the shared stop call does nothing
 * there.
 */
#include "game/shooting/ball.h"

#include <cmath>

#include "game/common/vocabulary.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"

namespace bl {

void Ball::Start() {
    rigidbody = gameObject().getComponent<Rigidbody>();
    gotHitByEnemyBall = false;
}

// Each call starts its own timer with the lifetime it reads now; the first to run out
// removes the ball.
void Ball::StartDieCoroutine() {
    StartSequence(Wait_For_Die(liveDuration));
}

Sequence Ball::Wait_For_Die(float seconds) {
    co_await Seconds(seconds);
    Destroy(gameObject());
}

void Ball::UnfreezePosition() {
    if (rigidbody) rigidbody->constraints = RigidbodyConstraints::None;
}

void Ball::KinematicPosition() {
    if (!rigidbody) return;
    rigidbody->isKinematic = true;
    rigidbody->detectCollisions = false;
}

void Ball::OnCollisionEnter(Collision& collision) {
    if (!collision.gameObject) return;
    const GameObject& other = *collision.gameObject;
    // These contacts return before the stop, so the ball flies on and can still hit something
    // else.
    if (other.compareTag(tags::Player) || other.compareTag(tags::Particle)) return;
    KinematicPosition();
    if (other.compareTag(tags::EnemyBall)) {
        Debug::Log("hit enemu ball");
        gotHitByEnemyBall = true;
    }
    // A ball that reaches the opponent lingers briefly; the launch timer may still end it first.
    if (other.compareTag(tags::Enemy)) {
        // With the default 5 s, a ball striking 1 s after launch goes at 3 s; one striking at 4 s
        // still goes at 5 s.
        liveDuration = 2.0f;
        StartDieCoroutine();
    }
}

void EnemyBall::OnCollisionEnter(Collision& collision) {
    if (!collision.gameObject) return;
    const GameObject& other = *collision.gameObject;
    if (other.compareTag(tags::Enemy) || other.compareTag(tags::Particle)) return;
    if (other.compareTag(tags::Ball)) {
        // Player::MoveBall reads this flag and stops repositioning a carried ball once it is set.
        gotHitByEnemyBall = true;
        Debug::Log("...hit player ball.");
    }
    KinematicPosition();
}

void Ball::describe(Fields<Ball>& f) {
    f.field("liveDuration", &Ball::liveDuration);
}

void EnemyBall::describe(Fields<EnemyBall>& f) {
    f.field("liveDuration", &EnemyBall::liveDuration);
}

std::string Ball::validate(const Ball& b) {
    // Infinity would pass the sign test alone, hence the finiteness check; zero is accepted.
    return std::isfinite(b.liveDuration) && b.liveDuration >= 0.0f
               ? std::string()
               : "liveDuration must be a finite number of seconds, not negative";
}

}  // namespace bl
