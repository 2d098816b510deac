// The camera follower: keeps the camera at the height and distance it starts at from its
// target, eases after it with critically damped smoothing, and holds it on the track's centre
// line whatever lane the target is in. It sits on the camera object itself. On a narrow
// screen (a phone held upright) it opens the camera's view until the width it sees is at least
// `minWidthAngle`, so the rival running beside the road stays in the picture.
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
    float minWidthAngle = 0.0f;  // degrees across; 0 keeps the camera's own view

    // The vertical view angle (degrees) that shows at least `widthAngle` across at `aspect`
    // (width over height), never less than `fieldOfView`.
    static float viewAngleFor(float fieldOfView, float widthAngle, float aspect);

    void Start() override;
    void LateUpdate() override;

    static void describe(Fields<camerafollow>& f);
    static std::string validate(const camerafollow& c);

  private:
    float ownView_ = 0.0f;  // the camera's view angle as the scene set it
};

}  // namespace bl
