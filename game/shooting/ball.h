// A ball of either side: its lifetime timer, the unfreeze the runner and launcher use when it
// is fired, and the mark left when the other side's ball hits it.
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

    void StartDieCoroutine();
    void UnfreezePosition();
    bool GetGotHitByEnemyBall() const { return gotHitByEnemyBall; }

    static void describe(Fields<Ball>& f);
    static std::string validate(const Ball& b);

protected:
    bool gotHitByEnemyBall = false;

private:
    Sequence Wait_For_Die(float seconds);
};

}  // namespace bl
