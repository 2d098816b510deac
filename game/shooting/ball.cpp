#include "game/shooting/ball.h"

#include <cmath>

#include "platform/core/scene.h"

namespace bl {

void Ball::Start() {
    rigidbody = gameObject().getComponent<Rigidbody>();
    gotHitByEnemyBall = false;
}

// Each call starts its own timer with the lifetime it reads now; the first to run out
// removes the ball.
void Ball::StartDieCoroutine() { StartSequence(Wait_For_Die(liveDuration)); }

Sequence Ball::Wait_For_Die(float seconds) {
    co_await Seconds(seconds);
    Destroy(gameObject());
}

void Ball::UnfreezePosition() {
    if (rigidbody) rigidbody->constraints = RigidbodyConstraints::None;
}

void Ball::describe(Fields<Ball>& f) { f.field("liveDuration", &Ball::liveDuration); }

std::string Ball::validate(const Ball& b) {
    return std::isfinite(b.liveDuration) && b.liveDuration >= 0.0f
               ? std::string()
               : "liveDuration must be a finite number of seconds, not negative";
}

}  // namespace bl
