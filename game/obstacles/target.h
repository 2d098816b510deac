// Ball targets beside the obstacle groups: a hit flips the target's group (and, silently, a
// second group) between red and green. The one-hit kind flips once and is gone.
#pragma once

#include <string>

#include "game/obstacles/obstacle_system.h"
#include "platform/core/game_object.h"
#include "platform/physics.h"
#include "platform/reflection.h"

namespace bl {

class Target : public Behaviour {
  public:
    BL_TYPE(Target)
    Ref<ObstacleSystem> obstacleSystem;
    Ref<ObstacleSystem> obstacleSystem_2;

    ObstacleSystem* GetObstacleSystem() const { return obstacleSystem.get(); }

    void OnCollisionEnter(Collision& collision) override;
    static void describe(Fields<Target>& f);
    static std::string validate(const Target& t);

  protected:
    template <class T>
    static void describeTarget(Fields<T>& f);
    void showHitEffect() const;
    // The player's own hits are rewarded with a sound and a buzz; the opponent's are silent.
    static void rewardPlayerHit();
};

class OneHitTarget final : public Target {
  public:
    BL_TYPE(OneHitTarget)
    void OnCollisionEnter(Collision& collision) override;
    static void describe(Fields<OneHitTarget>& f);
    static std::string validate(const OneHitTarget& t) { return Target::validate(t); }

  private:
    // The object goes only at the end of the frame; contacts that arrive before then (two
    // balls in one step, or several fixed steps in a slow frame) must not flip the group again.
    bool spent_ = false;
};

template <class T>
void Target::describeTarget(Fields<T>& f) {
    f.field("obstacleSystem", &Target::obstacleSystem)
        .field("obstacleSystem_2", &Target::obstacleSystem_2);
}

}  // namespace bl
