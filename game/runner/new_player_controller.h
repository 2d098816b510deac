// The aim limiter: keeps the aiming object within yaw -45..+22 and pitch -25..+10 degrees of
// straight ahead, and brings the aiming animation layer in while the aim control is touched.
#pragma once

#include <string>

#include "platform/core/game_object.h"
#include "platform/reflection.h"

namespace bl {

class NewPlayerController final : public Behaviour {
  public:
    BL_TYPE(NewPlayerController)
    Ref<Transform> startpos;

    void Update() override;
    void touchDownfun();
    void touchUpfun();

    static void describe(Fields<NewPlayerController>& f);
    static std::string validate(const NewPlayerController& c);
};

}  // namespace bl
