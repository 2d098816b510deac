/*
 * Builds a ground rectangle by folding points into it. footprintOf walks the colliders, addBox
 * turns each into eight world corners, and add widens the bounds to take in every corner's x and
 * z. Height is dropped, so pieces above one another still overlap.
 */
#include "game/track/footprint.h"

#include <algorithm>

#include "platform/physics.h"

namespace bl {

void Footprint::add(float x, float z) {
    // The first point sets both bounds; widening from the default zeros would stretch the box to
    // the world origin.
    if (empty) {
        minX = maxX = x;
        minZ = maxZ = z;
        empty = false;
        return;
    }
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minZ = std::min(minZ, z);
    maxZ = std::max(maxZ, z);
}

bool Footprint::overlaps(const Footprint& o) const {
    constexpr float kSliver = 1e-3f;
    if (empty || o.empty) return false;
    return std::min(maxX, o.maxX) - std::max(minX, o.minX) > kSliver &&
           std::min(maxZ, o.maxZ) - std::max(minZ, o.minZ) > kSliver;
}

Footprint Footprint::moved(float dx, float dz) const {
    Footprint f = *this;
    f.minX += dx;
    f.maxX += dx;
    f.minZ += dz;
    f.maxZ += dz;
    return f;
}

namespace {
// The eight corners of a local box, as the object places them in the world.
void addBox(Footprint& f, const Transform& t, Vector3 center, Vector3 half) {
    // The bits of i pick the signs: i = 5 gives +x, -y, +z. A rotated object can have its
    // outermost point at any corner, so all eight are needed.
    for (int i = 0; i < 8; ++i) {
        const Vector3 local{center.x + ((i & 1) ? half.x : -half.x),
                            center.y + ((i & 2) ? half.y : -half.y),
                            center.z + ((i & 4) ? half.z : -half.z)};
        const Vector3 w = t.TransformPoint(local);
        f.add(w.x, w.z);
    }
}
}  // namespace

Footprint footprintOf(const GameObject& root) {
    Footprint f;
    for (const Collider* c : root.getComponentsInChildren<Collider>(true)) {
        const Transform& t = c->transform();
        if (const auto* box = dynamic_cast<const BoxCollider*>(c)) {
            addBox(f, t, box->center(), box->size() * 0.5f);
        } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(c)) {
            addBox(f, t, sphere->center(),
                   Vector3{sphere->radius(), sphere->radius(), sphere->radius()});
        } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(c)) {
            Vector3 half{capsule->radius(), capsule->radius(), capsule->radius()};
            // Half the height, but never less than the radius: height 2 and radius 0.5 give 1,
            // height 0.6 gives 0.5.
            const float along = std::max(capsule->height() * 0.5f, capsule->radius());
            (capsule->direction() == 0   ? half.x
             : capsule->direction() == 2 ? half.z
                                         : half.y) = along;
            addBox(f, t, capsule->center(), half);
        }
    }
    // Without a box, sphere or capsule this is still empty, and overlaps nothing.
    return f;
}

}  // namespace bl
