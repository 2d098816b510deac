#include "runtime/physics/physics_types.h"

#include "platform/physics.h"

namespace bl {

void registerPhysicsTypes() {
    registerType<Rigidbody>("Rigidbody");
    registerType<BoxCollider>("BoxCollider");
    registerType<SphereCollider>("SphereCollider");
    registerType<CapsuleCollider>("CapsuleCollider");
}

}  // namespace bl
