/*
 * Binds component classes to name strings, one registerType call each, when the function is
 * called.
 */
#include "runtime/physics/physics_types.h"

#include "platform/physics.h"
#include "runtime/physics/physics_settings.h"

namespace bl {

void registerPhysicsTypes() {
    // Scene files use these strings, so renaming one breaks scenes that already hold it.
    registerType<Rigidbody>("Rigidbody");
    registerType<BoxCollider>("BoxCollider");
    registerType<SphereCollider>("SphereCollider");
    registerType<CapsuleCollider>("CapsuleCollider");
    registerType<PhysicsSettings>("PhysicsSettings");
}

}  // namespace bl
