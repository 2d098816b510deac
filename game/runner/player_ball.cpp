// The ball a runner carries and throws (only the opponent carries one; the player's runner
// shoots through its launcher).
#include "game/runner/player.h"
#include "game/shooting/ball.h"
#include "platform/core/scene.h"

namespace bl {

void Player::InstantiateBall() {
    if (haveBallNow) return;
    if (!ballPrefab || !positionOfBall) return;  // refused at load for an opponent
    GameObject& copy = Instantiate(*ballPrefab);
    copy.transform().setPosition(positionOfBall->position());
    currentBall = copy;
    // A carried ball is neither shown nor simulated until it is thrown.
    copy.setActive(false);
    haveBallNow = true;
}

void Player::MoveBall() {
    if (!haveBallNow || !currentBall) return;
    const Ball* ball = currentBall->getComponent<Ball>();
    if (ball && ball->GetGotHitByEnemyBall()) return;
    currentBall->transform().setPosition(positionOfBall->position());
}

void Player::ThrowBall(Vector3 throwVector, bool isForceModeImpulse) {
    if (!haveBallNow || IS_DEAD_ANIM) return;
    if (!currentBall) {
        // The carried copy was removed from under us: take a fresh one instead of keeping a
        // flag that would block every later throw.
        haveBallNow = false;
        InstantiateBall();
        return;
    }
    GameObject& thrown = *currentBall;
    thrown.setActive(true);
    IS_AIM = true;
    Ball* ball = thrown.getComponent<Ball>();
    if (ball) ball->UnfreezePosition();
    if (Rigidbody* body = thrown.getComponent<Rigidbody>())
        body->AddForce(throwVector, isForceModeImpulse ? ForceMode::Impulse : ForceMode::Force);
    if (ball) ball->StartDieCoroutine();
    currentBall.reset();
    haveBallNow = false;
    StartSequence(Wait_Ball_Ready());
    StartSequence(Wait_Aim_End());
}

Sequence Player::Wait_Ball_Ready() {
    co_await Seconds(ballReadyDelay);
    InstantiateBall();
}

Sequence Player::Wait_Aim_End() {
    co_await Seconds(0.5f);
    IS_AIM = false;
}

}  // namespace bl
