// How the input system finds the object under the pointer when the primary button goes down.
// The physics world provides the real one (a raycast that skips triggers and the
// ignore-raycast layer); tests install their own.
#pragma once

#include "platform/core/game_object.h"
#include "platform/math.h"

namespace bl {

class PointerPicker {
  public:
    virtual ~PointerPicker() = default;
    // The object whose collider the ray meets first within `maxDistance` world units (the
    // main camera's view depth), or null.
    virtual GameObject* pick(const Ray& ray, float maxDistance) = 0;
};

}  // namespace bl
