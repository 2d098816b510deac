// Keeps an object facing a point of the scene, optionally turning about the vertical only.
#pragma once

#include <string>

#include "platform/core/game_object.h"
#include "platform/reflection.h"

namespace bl {

class LookAtTarget final : public Behaviour {
  public:
    BL_TYPE(LookAtTarget)
    Ref<Transform> _target;
    bool Only_Y = false;

    void Update() override;
    static void describe(Fields<LookAtTarget>& f);
    static std::string validate(const LookAtTarget& l);
};

}  // namespace bl
