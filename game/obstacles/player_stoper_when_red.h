// A stopper in front of a red/green obstacle group: while the group is red, a runner that
// reaches it is held at the depth where it first touched it; green lets it run on.
#pragma once

#include <string>

#include "game/obstacles/obstacle_system.h"
#include "platform/core/game_object.h"
#include "platform/math.h"
#include "platform/physics.h"
#include "platform/reflection.h"

namespace bl {

class Player;

class PlayerStoperWhenRed final : public Behaviour {
  public:
    BL_TYPE(PlayerStoperWhenRed)
    Ref<ObstacleSystem> obstacleSystem;
    Ref<Player> currentChar;
    Vector3 posOfFirstHit;
    float TEMP = 0.0f;
    bool IS_Sound_Play = true;

    void Awake() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    static void describe(Fields<PlayerStoperWhenRed>& f);
    static std::string validate(const PlayerStoperWhenRed& s);

  private:
    void hold();
};

}  // namespace bl
