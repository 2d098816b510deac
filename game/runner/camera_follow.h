// The camera follower: keeps the camera at the height and distance it starts at from its
// target, eases after it with critically damped smoothing, and holds it on the track's centre
// line whatever lane the target is in. It sits on the camera object itself.
#pragma once

#include <string>

#include "platform/core/game_object.h"
#include "platform/math.h"
#include "platform/reflection.h"

namespace bl {

class camerafollow final : public Behaviour {
  public:
    BL_TYPE(camerafollow)
    Ref<Transform> Target;
    Ref<Transform> camTransform;
    Vector3 Offset;
    float SmoothTime = 0.3f;
    Vector3 velocity;

    void Start() override;
    void LateUpdate() override;

    static void describe(Fields<camerafollow>& f);
    static std::string validate(const camerafollow& c);
};

}  // namespace bl
