// The pointer picker the input system asks on a press: the first solid collider the ray from
// the camera meets, skipping triggers and the ignore-raycast layer, like every cast.
#pragma once

#include "runtime/input/pointer_picker.h"
#include "runtime/physics/physics_world.h"

namespace bl {

class PhysicsPicker final : public PointerPicker {
  public:
    explicit PhysicsPicker(PhysicsWorld& physics) : physics_(physics) {}
    GameObject* pick(const Ray& ray, float maxDistance) override {
        RaycastHit hit;
        if (!physics_.raycast(ray.origin, ray.direction, &hit, maxDistance,
                              Physics::DefaultRaycastLayers))
            return nullptr;
        Collider* c = hit.collider.get();
        return c ? &c->gameObject() : nullptr;
    }

  private:
    PhysicsWorld& physics_;
};

}  // namespace bl
