// Registers Rigidbody and the colliders in the type registry, so scene files can name them.
#pragma once

namespace bl {
void registerPhysicsTypes();
}
