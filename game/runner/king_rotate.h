// The display spinner: turns a display object slowly about its up axis and lets the player
// spin it by dragging across it.
#pragma once

#include "platform/core/game_object.h"
#include "platform/reflection.h"

namespace bl {

class KingRotate final : public Behaviour {
  public:
    BL_TYPE(KingRotate)
    float rotationSpeed = 2.0f;

    void Update() override;
    void OnMouseDrag() override;

    static void describe(Fields<KingRotate>& f) {
        f.field("rotationSpeed", &KingRotate::rotationSpeed);
    }
};

}  // namespace bl
