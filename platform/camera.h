// The perspective camera and the screen it draws to. Picking, on-screen markers and the
// window's projection all go through the same mapping between pixels and the world, so a
// headless run and the window agree on what lies under the pointer.
#pragma once

#include <string>

#include "platform/core/game_object.h"
#include "platform/math.h"
#include "platform/reflection.h"

namespace bl {

// The drawable size in pixels. Headless runs keep a phone held upright (1080 x 1920); the
// window sets its own size.
class Screen {
  public:
    static int width();
    static int height();
    // False, with one line in the log, when either side is not positive; the size is kept.
    static bool setSize(int width, int height);
};

class Camera final : public Behaviour {
  public:
    BL_TYPE(Camera)
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;

    int pixelWidth() const { return Screen::width(); }
    int pixelHeight() const { return Screen::height(); }
    float aspect() const;

    // The ray from the camera through a pixel (z is ignored), starting on the near plane.
    Ray ScreenPointToRay(Vector3 pixel) const;
    // Pixels, with z the depth in world units in front of the camera (negative behind it).
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // The inverse: a pixel at depth z in front of the camera back to the world.
    Vector3 ScreenToWorldPoint(Vector3 pixel) const;

    // The first active, enabled camera in scene order whose object is tagged "MainCamera";
    // null when there is none.
    static Camera* main();

    static void describe(Fields<Camera>& f);
    static std::string validate(const Camera& c);
};

}  // namespace bl
