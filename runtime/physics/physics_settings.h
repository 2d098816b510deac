// World-wide physics settings carried by a scene file, so a level picks its own gravity
// instead of the built-in default. The value is applied when the object wakes and stays until
// something sets gravity again.
#pragma once

#include <string>

#include "platform/core/game_object.h"
#include "platform/math.h"
#include "platform/reflection.h"

namespace bl {

class PhysicsSettings final : public Behaviour {
  public:
    BL_TYPE(PhysicsSettings)
    Vector3 gravity{0.0f, -9.81f, 0.0f};

    void Awake() override;
    static void describe(Fields<PhysicsSettings>& f);
    static std::string validate(const PhysicsSettings& s);
};

}  // namespace bl
