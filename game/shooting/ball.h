// The balls of the race: a plain ball, fired by the player's launcher, which stops dead on most
// contacts, and the opponent's ball, which keeps moving under physics after every contact.
// Both live for a limited time and remember being hit by the other side's ball.
#pragma once

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/sequence.h"
#include "platform/physics.h"
#include "platform/reflection.h"

namespace bl {

class Ball : public Behaviour {
  public:
    BL_TYPE(Ball)
    float liveDuration = 5.0f;
    // Filled in before the ball's first frame, not when it is created: a ball fired in the
    // frame it appears flies with its template's constraints.
    Ref<Rigidbody> rigidbody;

    void Start() override;
    void OnCollisionEnter(Collision& collision) override;

    void StartDieCoroutine();
    void UnfreezePosition();
    void KinematicPosition();
    bool GetGotHitByEnemyBall() const { return gotHitByEnemyBall; }

    static void describe(Fields<Ball>& f);
    static std::string validate(const Ball& b);

  protected:
    bool gotHitByEnemyBall = false;

  private:
    Sequence Wait_For_Die(float seconds);
};

// The opponent's ball has no set-up of its own, so its rigid-body reference stays empty and the
// freeze and unfreeze calls leave its body alone.
class EnemyBall final : public Ball {
  public:
    BL_TYPE(EnemyBall)
    void Start() override {}
    void OnCollisionEnter(Collision& collision) override;

    static void describe(Fields<EnemyBall>& f);
    static std::string validate(const EnemyBall& b) { return Ball::validate(b); }
};

}  // namespace bl
