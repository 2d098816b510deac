// A smashing obstacle. It only names where a runner it hits starts again; the runner's own
// contact handling does the dying.
#pragma once

#include <string>

#include "platform/core/game_object.h"
#include "platform/reflection.h"

namespace bl {

class Smasher final : public Behaviour {
  public:
    BL_TYPE(Smasher)
    Ref<Transform> posOfAfterSmash;

    const Ref<Transform>& GetPosOfAfterSmash() const { return posOfAfterSmash; }

    static void describe(Fields<Smasher>& f);
    static std::string validate(const Smasher& s);
};

}  // namespace bl
