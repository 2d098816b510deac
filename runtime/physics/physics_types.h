// Registers Rigidbody, the colliders and PhysicsSettings in the type registry, so scene files can
// name them.
#pragma once

namespace bl {
void registerPhysicsTypes();
}
