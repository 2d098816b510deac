// A projectile that keeps pointing along its flight and is pinned where it lands.
#pragma once

#include "platform/core/game_object.h"
#include "platform/physics.h"
#include "platform/reflection.h"

namespace bl {

class arrow final : public Behaviour {
  public:
    BL_TYPE(arrow)
    Ref<Rigidbody> rb;

    void Start() override;
    void Update() override;
    void OnCollisionEnter(Collision& collision) override;

    static void describe(Fields<arrow>&) {}

  private:
    void faceFlight();
};

}  // namespace bl
