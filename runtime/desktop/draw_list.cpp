/*
 * Turns the world's active objects into the list of stretched boxes and spheres the scene is drawn
 * from. drawShape picks a shape, a model matrix and a colour for one object, or reports that it
 * has nothing to draw. buildDrawList splits the results by alpha: opaque items keep scene order
 * and come first, and see-through ones follow from far to near, so that they blend over what lies
 * behind them.
 */
#include "runtime/desktop/draw_list.h"

#include <algorithm>
#include <cmath>

#include "platform/physics.h"
#include "platform/rendering.h"
#include "runtime/core/world.h"

namespace bl {

namespace {

// A renderer without a material is passed over like a disabled one, so a later component on the
// same object can still supply the colour.
const Renderer* enabledRenderer(const GameObject& object) {
    for (const auto& c : object.components())
        if (auto* r = dynamic_cast<const Renderer*>(c.get()); r && r->enabled() && r->material())
            return r;
    return nullptr;
}

const Collider* firstCollider(const GameObject& object) {
    for (const auto& c : object.components())
        if (auto* col = dynamic_cast<const Collider*>(c.get())) return col;
    return nullptr;
}

// The shape's own size and centre in the object's local space, before its transform.
void colliderShape(const Collider& c, Primitive& primitive, Vector3& size, Vector3& center) {
    center = c.center;
    switch (c.shape()) {
        case ColliderShape::Box:
            primitive = Primitive::Box;
            size = static_cast<const BoxCollider&>(c).size;
            break;
        case ColliderShape::Sphere: {
            primitive = Primitive::Sphere;
            const float d = 2.0f * static_cast<const SphereCollider&>(c).radius;
            size = {d, d, d};
            break;
        }
        case ColliderShape::Capsule: {
            primitive = Primitive::Sphere;
            const auto& cap = static_cast<const CapsuleCollider&>(c);
            // The height counts the round ends, so it cannot be less than the diameter: radius 0.5
            // with height 0.3 gives h = 1, a plain sphere.
            const float d = 2.0f * cap.radius, h = std::max(cap.height, d);
            size = {d, d, d};
            if (cap.direction == 0) size.x = h;
            else if (cap.direction == 2) size.z = h;
            else size.y = h;
            break;
        }
    }
}

}  // namespace

bool drawShape(const GameObject& object, Primitive& primitive, Mat4& model, Color& color) {
    const Renderer* renderer = enabledRenderer(object);
    if (!renderer) return false;
    color = renderer->material()->color;
    Vector3 size = Vector3::one(), center = Vector3::zero();
    // A collider decides the shape even when the renderer names a mesh; the mesh name counts only
    // for objects without one.
    if (const Collider* c = firstCollider(object)) {
        colliderShape(*c, primitive, size, center);
    } else if (const auto* mesh = dynamic_cast<const MeshRenderer*>(renderer);
               mesh && (mesh->mesh == "Sphere" || mesh->mesh == "Capsule")) {
        primitive = Primitive::Sphere;
        if (mesh->mesh == "Capsule") size = {1.0f, 2.0f, 1.0f};
    } else {
        primitive = Primitive::Box;
    }
    const Transform& t = object.transform();
    // Read from right to left: the unit shape is sized, moved to its centre, then scaled, turned
    // and placed with the object. A box of size 2 centred at x = 1 on an object scaled by 3 spans
    // x from 0 to 6 before rotation.
    model = Mat4::translation(t.position()) * Mat4::rotation(t.rotation().normalized()) *
            Mat4::scale(t.lossyScale()) * Mat4::translation(center) * Mat4::scale(size);
    return true;
}

std::vector<DrawItem> buildDrawList(const World& world, Vector3 eye, Vector3 forward) {
    std::vector<DrawItem> opaque, seeThrough;
    for (const auto& object : world.objects()) {
        if (!object->activeInHierarchy()) continue;
        DrawItem item;
        if (!drawShape(*object, item.primitive, item.model, item.color)) continue;
        item.object = object.get();
        // Distance along the view direction, not straight-line distance; it is negative for
        // objects behind the eye.
        item.depth = Vector3::Dot(object->transform().position() - eye, forward);
        (item.color.a < 1.0f ? seeThrough : opaque).push_back(item);
    }
    // A stable sort keeps scene order between items of equal depth, so their order does not change
    // from frame to frame.
    std::stable_sort(seeThrough.begin(), seeThrough.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
    opaque.insert(opaque.end(), seeThrough.begin(), seeThrough.end());
    return opaque;
}

}  // namespace bl
