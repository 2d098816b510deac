// A speed pad tied to an obstacle group: a runner on it runs faster by a share of its initial
// speed while the group is green and slower by the same share while it is red. The pad's
// arrows show which.
#pragma once

#include <string>

#include "game/obstacles/obstacle.h"
#include "game/obstacles/obstacle_system.h"
#include "platform/physics.h"
#include "platform/reflection.h"

namespace bl {

class Player;

class Accelarator final : public TwoStateObstacle {
  public:
    BL_TYPE(Accelarator)
    Ref<ObstacleSystem> obstacleSystem;
    float accelaratorPercentage = 30.0f;

    // Only the arrows follow the colour; the door animation of the base is not used.
    void ChangeState(bool isRed) override;
    void ProcessIncrement(float increment, Player& player);

    void OnTriggerEnter(Collider& other) override { onPad(other); }
    void OnTriggerStay(Collider& other) override { onPad(other); }
    void OnTriggerExit(Collider& other) override;

    static void describe(Fields<Accelarator>& f);
    static std::string validate(const Accelarator& a);

  private:
    void onPad(Collider& other);
};

}  // namespace bl
