// The obstacles that react to their group's colour: doors that open and close, glass that
// shatters when the group turns green, and ball tanks whose glass goes when it turns red.
#pragma once

#include <vector>

#include "platform/animation.h"
#include "platform/core/game_object.h"
#include "platform/reflection.h"

namespace bl {

// The base reaction is empty: a group with nothing to move still needs an obstacle to tell.
class Obstacle : public Behaviour {
  public:
    BL_TYPE(Obstacle)
    virtual void ChangeState(bool isRed);
    static void describe(Fields<Obstacle>&) {}
};

class TwoStateObstacle : public Obstacle {
  public:
    BL_TYPE(TwoStateObstacle)
    Ref<Animator> animator;
    Ref<Animation> animation;
    bool Single_Door = false;

    void ChangeState(bool isRed) override;
    static void describe(Fields<TwoStateObstacle>& f);
};

class GlassObstacle : public Obstacle {
  public:
    BL_TYPE(GlassObstacle)
    bool Small_Glass = false;
    bool Small_Glass_Side1 = false;
    bool Small_Glass_Side2 = false;

    void ChangeState(bool isRed) override;
    static void describe(Fields<GlassObstacle>& f);

  protected:
    std::vector<Ref<GameObject>> glasses;
    template <class T>
    static void describeGlass(Fields<T>& f);
};

class BallTank final : public GlassObstacle {
  public:
    BL_TYPE(BallTank)
    void ChangeState(bool isRed) override;
    static void describe(Fields<BallTank>& f);
};

template <class T>
void GlassObstacle::describeGlass(Fields<T>& f) {
    f.field("Small_Glass", &GlassObstacle::Small_Glass)
        .field("Small_Glass_Side1", &GlassObstacle::Small_Glass_Side1)
        .field("Small_Glass_Side2", &GlassObstacle::Small_Glass_Side2)
        .field("glasses", &GlassObstacle::glasses);
}

}  // namespace bl
