/*
 * Makes a component's gravity the global one, and describes and checks that field.
 */
#include "runtime/physics/physics_settings.h"

#include "platform/physics.h"

namespace bl {

void PhysicsSettings::Awake() {
    // Reaches Bullet only when PhysicsWorld::syncStructure next finds it differs from
    // appliedGravity_.
    Physics::setGravity(gravity);
}

void PhysicsSettings::describe(Fields<PhysicsSettings>& f) {
    f.field("gravity", &PhysicsSettings::gravity);
}

std::string PhysicsSettings::validate(const PhysicsSettings& s) {
    return s.gravity.isFinite() ? std::string() : "gravity must be finite";
}

}  // namespace bl
