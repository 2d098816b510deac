// Shapes are built at their scaled size: Bullet's local scaling would scale margins too.
#include "runtime/physics/collider_shape.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace bl {

namespace {
constexpr float kMinExtent = 1e-4f;  // a collider scaled to nothing keeps a sliver of shape

float at(Vector3 v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}
// Zero when the two values are the same bits. Read straight from memory as whole words (x and
// y together), so no float goes through a register of its own.
std::uint64_t differ(const float& a, const float& b) {
    std::uint32_t x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x ^ y;
}
std::uint64_t differ(const Vector3& a, const Vector3& b) {
    std::uint64_t axy, bxy;
    std::memcpy(&axy, &a, sizeof axy);  // x and y: the first two words of a Vector3
    std::memcpy(&bxy, &b, sizeof bxy);
    return (axy ^ bxy) | differ(a.z, b.z);
}
static_assert(offsetof(Vector3, y) == sizeof(float) && sizeof(Vector3) == 3 * sizeof(float));
float safe(float v) {
    return std::isfinite(v) ? std::max(std::fabs(v), kMinExtent) : kMinExtent;
}
}  // namespace

ShapeKey keyOf(const Collider& c, Vector3 scale) {
    ShapeKey k;
    k.shape = c.shape();
    k.center = c.center();
    k.scale = scale;
    k.isTrigger = c.isTrigger();
    k.friction = c.friction();
    switch (k.shape) {
        case ColliderShape::Box:
            k.dims = static_cast<const BoxCollider&>(c).size();
            break;
        case ColliderShape::Sphere:
            k.dims = {static_cast<const SphereCollider&>(c).radius(), 0, 0};
            break;
        case ColliderShape::Capsule: {
            const auto& cc = static_cast<const CapsuleCollider&>(c);
            k.dims = {cc.radius(), cc.height(), static_cast<float>(cc.direction())};
            break;
        }
    }
    return k;
}

bool sameFields(const Collider& c, const ShapeKey& k) {
    // Runs for every collider every step, so the values are compared as bits, folded into one
    // test: no branch per float, and a NaN that slipped in reads as unchanged instead of
    // rebuilding every step.
    std::uint64_t diff = differ(c.center(), k.center) | differ(c.friction(), k.friction) |
                         static_cast<std::uint64_t>(c.isTrigger() != k.isTrigger);
    if (k.shape == ColliderShape::Box)
        return (diff | differ(static_cast<const BoxCollider&>(c).size(), k.dims)) == 0;
    if (k.shape == ColliderShape::Sphere)
        return (diff | differ(static_cast<const SphereCollider&>(c).radius(), k.dims.x)) == 0;
    const auto& cc = static_cast<const CapsuleCollider&>(c);
    diff |= differ(cc.radius(), k.dims.x) | differ(cc.height(), k.dims.y) |
            static_cast<std::uint64_t>(static_cast<float>(cc.direction()) != k.dims.z);
    return diff == 0;
}

std::unique_ptr<btCollisionShape> makeShape(const ShapeKey& k) {
    const Vector3 s{std::fabs(k.scale.x), std::fabs(k.scale.y), std::fabs(k.scale.z)};
    switch (k.shape) {
        case ColliderShape::Box: {
            const Vector3 half = Vector3::Scale(k.dims, s) * 0.5f;
            return std::make_unique<btBoxShape>(
                btVector3(safe(half.x), safe(half.y), safe(half.z)));
        }
        case ColliderShape::Sphere:
            return std::make_unique<btSphereShape>(safe(k.dims.x * std::max({s.x, s.y, s.z})));
        case ColliderShape::Capsule: {
            const int axis = std::clamp(static_cast<int>(k.dims.z), 0, 2);
            const float radial = std::max(at(s, (axis + 1) % 3), at(s, (axis + 2) % 3));
            const float r = safe(k.dims.x * radial);
            const float cylinder = std::max(0.0f, k.dims.y * at(s, axis) - 2.0f * r);
            if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
            if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
            return std::make_unique<btCapsuleShape>(r, cylinder);
        }
    }
    return nullptr;
}

float innerRadius(const ShapeKey& k) {
    const Vector3 s{std::fabs(k.scale.x), std::fabs(k.scale.y), std::fabs(k.scale.z)};
    switch (k.shape) {
        case ColliderShape::Box: {
            const Vector3 half = Vector3::Scale(k.dims, s) * 0.5f;
            return safe(std::min({half.x, half.y, half.z}));
        }
        case ColliderShape::Sphere:
            return safe(k.dims.x * std::max({s.x, s.y, s.z}));
        case ColliderShape::Capsule: {
            const int axis = std::clamp(static_cast<int>(k.dims.z), 0, 2);
            return safe(k.dims.x * std::max(at(s, (axis + 1) % 3), at(s, (axis + 2) % 3)));
        }
    }
    return kMinExtent;
}

}  // namespace bl
