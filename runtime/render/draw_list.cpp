/*
 * Builds a flat list of things to draw from the world's active objects. buildDrawList walks the
 * objects once: drawShape settles shape, matrix and colour, and later steps add texture, model
 * name and stripes, or swap the item for a burst, a shifted shard or a figure. Opaque and
 * see-through items gather in two lists, and the second is sorted and appended to the first.
 * Nothing is kept between calls, since effect motion is worked out afresh from each effect's
 * elapsed time. Items point at the world's objects without owning them, so a list must not outlive
 * them.
 */
#include "runtime/render/draw_list.h"

#include <algorithm>
#include <cmath>

#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/ui.h"
#include "runtime/core/world.h"

namespace bl {

namespace {

// In the object's local units, so its scale still applies: a y scale of 10 gives a slab 0.1 thick.
constexpr float kPlaneThickness = 0.01f;

// Takes the first match in component order. Callers read material() without a check and rely on
// the test made here.
const Renderer* enabledRenderer(const GameObject& object) {
    for (const auto& c : object.components())
        if (auto* r = dynamic_cast<const Renderer*>(c.get()); r && r->enabled() && r->material())
            return r;
    return nullptr;
}

// Component order decides here too: with a trigger listed before a solid collider, drawShape sees
// the trigger and falls back to the mesh.
const Collider* firstCollider(const GameObject& object) {
    for (const auto& c : object.components())
        if (auto* col = dynamic_cast<const Collider*>(c.get())) return col;
    return nullptr;
}

// The shape's own size and centre in the object's local space, before its transform.
void colliderShape(const Collider& c, Primitive& primitive, Vector3& size, Vector3& center) {
    center = c.center();
    // The casts below rely on shape() naming the collider's real class. A shape without a case
    // leaves `primitive` and `size` as the caller set them.
    switch (c.shape()) {
        case ColliderShape::Box:
            primitive = Primitive::Box;
            size = static_cast<const BoxCollider&>(c).size();
            break;
        case ColliderShape::Sphere: {
            primitive = Primitive::Sphere;
            const float d = 2.0f * static_cast<const SphereCollider&>(c).radius();
            size = {d, d, d};
            break;
        }
        case ColliderShape::Capsule: {
            primitive = Primitive::Sphere;
            const auto& cap = static_cast<const CapsuleCollider&>(c);
            // The height counts both round ends, so it cannot be less than the diameter: radius
            // 0.5 with height 0.6 gives h = 1, a plain sphere.
            const float d = 2.0f * cap.radius(), h = std::max(cap.height(), d);
            size = {d, d, d};
            if (cap.direction() == 0)
                size.x = h;
            else if (cap.direction() == 2)
                size.z = h;
            else
                size.y = h;
            break;
        }
    }
}

}  // namespace

// On false the outputs are left untouched. Otherwise a solid collider wins over the mesh name, and
// whatever matches no case becomes a unit box.
bool drawShape(const GameObject& object, Primitive& primitive, Mat4& model, Color& color) {
    const Renderer* renderer = enabledRenderer(object);
    if (!renderer) return false;
    color = renderer->material()->color;
    Vector3 size = Vector3::one(), center = Vector3::zero();
    const auto* mesh = dynamic_cast<const MeshRenderer*>(renderer);
    if (const Collider* c = firstCollider(object); c && !c->isTrigger()) {
        colliderShape(*c, primitive, size, center);
    } else if (mesh && (mesh->mesh == "Sphere" || mesh->mesh == "Capsule")) {
        primitive = Primitive::Sphere;
        if (mesh->mesh == "Capsule") size = {1.0f, 2.0f, 1.0f};
    } else if (mesh && mesh->mesh == "Plane") {
        // Flat on the object's origin, a hair above it so it does not flicker with a floor there.
        primitive = Primitive::Box;
        size = {1.0f, kPlaneThickness, 1.0f};
        center = {0.0f, kPlaneThickness * 0.5f, 0.0f};
    } else {
        primitive = Primitive::Box;
    }
    const Transform& t = object.transform();
    // Read from right to left: the unit shape is stretched to `size` and moved to `center`, and
    // then the object's scale, rotation and position apply. A box collider of size (2, 1, 1)
    // centred at (0, 0.5, 0) on an object scaled by 2 comes out 4 wide with its centre 1 above the
    // object.
    model = Mat4::translation(t.position()) * Mat4::rotation(t.rotation().normalized()) *
            Mat4::scale(t.lossyScale()) * Mat4::translation(center) * Mat4::scale(size);
    return true;
}

// Keep this in step with the names drawShape handles: a shape name missing here would be looked up
// as a model file as well.
bool isPrimitiveMesh(const std::string& mesh) {
    return mesh == "Cube" || mesh == "Sphere" || mesh == "Capsule" || mesh == "Plane" ||
           mesh == "Quad";
}

bool isWarningRed(const Color& c) {
    return c.r > 0.6f && c.g < 0.35f && c.b < 0.35f;
}

namespace {

// The walk starts at the parent, so a widget on the object itself does not count.
bool onScreenCanvas(const GameObject& object) {
    for (const Transform* t = object.transform().parent(); t; t = t->parent()) {
        const GameObject& g = t->gameObject();
        if (g.getComponent<ScreenRect>() || g.getComponent<Image>() || g.getComponent<RawImage>() ||
            g.getComponent<Button>() || g.getComponent<Text>())
            return true;
    }
    return false;
}

// The first collider decides alone, even when it is a trigger; the mesh name is asked only when
// there is no collider.
bool isUprightCapsule(const GameObject& object) {
    const Collider* c = firstCollider(object);
    if (!c) {
        const auto* mesh = dynamic_cast<const MeshRenderer*>(enabledRenderer(object));
        return mesh && mesh->mesh == "Capsule";
    }
    if (c->shape() != ColliderShape::Capsule) return false;
    const auto& cap = static_cast<const CapsuleCollider&>(*c);
    // Squat capsules stay stretched spheres: with radius 0.5, a height of 1.5 passes and 1.4 does
    // not.
    return cap.direction() == 1 && cap.height() >= 3.0f * cap.radius();
}

// Searches depth first. An inactive child is passed over together with everything below it.
bool hasRenderedChildren(const GameObject& object) {
    const Transform& t = object.transform();
    for (std::size_t i = 0; i < t.childCount(); ++i) {
        const GameObject& c = t.child(i).gameObject();
        if (c.activeInHierarchy() && (enabledRenderer(c) || hasRenderedChildren(c))) return true;
    }
    return false;
}

// A runner's figure in the capsule's unit space (-0.5..0.5 on each axis): a person, or only
// the body when the runner has limbs of its own.
void addFigure(const DrawItem& whole, bool bodyOnly, std::vector<DrawItem>& out) {
    if (!bodyOnly) {
        // The copy keeps its primitive and matrix, so the scene renderer can still draw a
        // stretched sphere when the model cannot be loaded.
        DrawItem person = whole;
        person.mesh = "Person";
        person.texture.clear();
        person.striped = false;
        out.push_back(person);
        return;
    }
    struct Part {
        Primitive shape;
        Vector3 centre, size;
        bool skin;
    };
    static const Part kParts[] = {
        {Primitive::Box, {-0.2f, -0.3f, 0}, {0.28f, 0.4f, 0.35f}, false},  // left leg
        {Primitive::Box, {0.2f, -0.3f, 0}, {0.28f, 0.4f, 0.35f}, false},   // right leg
        {Primitive::Box, {0, 0.05f, 0}, {0.8f, 0.36f, 0.5f}, false},       // body
        {Primitive::Box, {-0.5f, 0.02f, 0}, {0.2f, 0.32f, 0.25f}, false},  // left arm
        {Primitive::Box, {0.5f, 0.02f, 0}, {0.2f, 0.32f, 0.25f}, false},   // right arm
        {Primitive::Sphere, {0, 0.36f, 0}, {0.62f, 0.26f, 0.62f}, true},   // head
    };
    const Color skin{0.95f, 0.78f, 0.62f, whole.color.a};
    for (const Part& p : kParts) {
        // The body is picked by its place in the table, so it must stay at index 2.
        if (bodyOnly && &p != &kParts[2]) continue;
        DrawItem part = whole;
        part.primitive = p.shape;
        // Centre and size are fractions of the capsule: in one 2 units high, the body is 0.72 high
        // and sits 0.1 above the middle.
        part.model = whole.model * Mat4::translation(p.centre) * Mat4::scale(p.size);
        part.texture.clear();
        if (p.skin) {
            part.color = skin;
            part.striped = false;
        }
        out.push_back(part);
    }
}

// burstDirection steps through heights by 7 modulo this count. 7 and 24 share no factor, so every
// particle gets its own height; a count of 28 would leave just four.
constexpr int kBurstParticles = 24;
constexpr float kGravity = 9.0f;

// A repeatable direction for particle `i`: spread over the upper half sphere, mostly upwards.
Vector3 burstDirection(int i) {
    const float a = static_cast<float>(i) * 2.39996f;  // the golden angle spreads them evenly
    // Runs from 0.35 for particle 0 to about 0.97; particle 1 gets 0.35 + 0.65 * 7 / 24, about
    // 0.54.
    const float up =
        0.35f + 0.65f * static_cast<float>((i * 7) % kBurstParticles) / kBurstParticles;
    // Completes a vector of length 1, so speed alone sets how far a particle goes. The max keeps
    // rounding from handing sqrt a negative number.
    const float side = std::sqrt(std::max(0.0f, 1.0f - up * up));
    return {std::cos(a) * side, up, std::sin(a) * side};
}

// `spread` scales how far the particles fly and how large they are: an effect's object scale.
void addBurst(const DrawItem& whole, const ParticleSystem& effect, Vector3 origin, float spread,
              std::vector<DrawItem>& out) {
    const float t = effect.elapsed();
    // The played share of the effect, from 0 to 1. A duration of zero counts as finished, which
    // also avoids dividing by it.
    const float life = effect.duration > 0.0f ? std::clamp(t / effect.duration, 0.0f, 1.0f) : 1.0f;
    for (int i = 0; i < kBurstParticles; ++i) {
        const Vector3 d = burstDirection(i);
        // Five speeds, from 2.5 to 4.0, repeating every five particles.
        const float speed = 2.5f + 1.5f * static_cast<float>(i % 5) / 4.0f;
        // Flight follows seconds, not `life`, so a longer effect carries its pieces farther. At t
        // = 1 and spread 1, particle 0 has risen 2.5 * 0.35 = 0.875 and dropped 1.35, ending 0.475
        // below the origin.
        const Vector3 p =
            origin + (d * (speed * t) + Vector3{0, -0.5f * kGravity * 0.3f * t * t, 0}) * spread;
        const float size = (0.22f * (1.0f - life) + 0.02f) * spread;
        DrawItem part = whole;
        part.primitive = i % 3 == 0 ? Primitive::Sphere : Primitive::Box;
        // Replaces the object's matrix outright, so its rotation does not turn the burst, and its
        // scale counts only through `spread`.
        part.model = Mat4::translation(p) *
                     Mat4::rotation(
                         Quaternion::Euler(t * 300.0f + i * 40.0f, t * 200.0f + i * 25.0f, 0.0f)) *
                     Mat4::scale({size, size, size});
        part.texture.clear();
        // Fades slowly at first: at half the duration three quarters of the alpha is left.
        part.color.a = std::min(whole.color.a, 1.0f) * (1.0f - life * life);
        out.push_back(part);
    }
}

void flyApart(DrawItem& piece, const ParticleSystem& effect, Vector3 localPosition) {
    const float t = effect.elapsed();
    Vector3 out = localPosition;
    out.y = 0.0f;
    // A piece straight above, below or on its parent's origin has no sideways direction to
    // normalize, so it is sent along -z.
    out = out.magnitude() > 1e-4f ? out.normalized() : Vector3{0, 0, -1};
    // After one second a piece is 3 units outwards, 3 down (1.5 - 4.5) and 1 towards -z.
    const Vector3 shift =
        out * (3.0f * t) + Vector3{0, 1.5f * t - 0.5f * kGravity * t * t, -1.0f * t};
    // Multiplying on the left applies the shift last, in world units, so the piece's own scale and
    // rotation do not alter it.
    piece.model = Mat4::translation(shift) * piece.model;
}

// Needs no renderer or material. On false `item` is left as it was.
bool worldText(const GameObject& object, DrawItem& item) {
    const auto* label = object.getComponent<TextMesh>();
    if (!label || !label->enabled() || label->text.empty()) return false;
    const Transform& t = object.transform();
    item.primitive = Primitive::Quad;
    // The width is one line height for now; the scene renderer stretches x by the aspect of the
    // words' picture, so a picture three times as wide as high ends 1.95 wide at scale 1.
    item.model = Mat4::translation(t.position()) * Mat4::rotation(t.rotation().normalized()) *
                 Mat4::scale(t.lossyScale()) *
                 Mat4::scale({kTextLineHeight, kTextLineHeight, 1.0f});
    item.color = label->color;
    item.text = label->text;
    return true;
}

}  // namespace

std::vector<DrawItem> buildDrawList(const World& world, Vector3 eye, Vector3 forward) {
    std::vector<DrawItem> opaque, seeThrough;
    for (const auto& object : world.objects()) {
        if (!object->activeInHierarchy()) continue;
        DrawItem item;
        // Measured from the object's position, not its shape's centre, and negative behind the
        // eye. Burst particles and figures copy it.
        const float depth = Vector3::Dot(object->transform().position() - eye, forward);
        // Words are an item of their own, so an object with both a text and a renderer adds two.
        if (DrawItem words; worldText(*object, words) && !onScreenCanvas(*object)) {
            words.object = object.get();
            words.depth = depth;
            seeThrough.push_back(std::move(words));
        }
        if (!drawShape(*object, item.primitive, item.model, item.color)) continue;
        if (onScreenCanvas(*object)) continue;
        item.object = object.get();
        item.depth = depth;
        item.striped = isWarningRed(item.color);
        if (const Renderer* r = enabledRenderer(*object)) {
            if (const Texture* t = r->material()->mainTexture) item.texture = t->name;
            item.textureOffset = r->material()->mainTextureOffset;
            if (const auto* m = dynamic_cast<const MeshRenderer*>(r);
                m && !isPrimitiveMesh(m->mesh)) {
                item.mesh = m->mesh;
                item.striped = false;  // a model shows what it is by its shape
            }
        }
        // Chosen by the material's alpha, before effects are handled. Bursts go to the see-through
        // list regardless, because their alpha falls as they play.
        auto& list = item.color.a < 1.0f ? seeThrough : opaque;
        if (const auto* effect = object->getComponent<ParticleSystem>()) {
            // An effect's own shape is its particles, shown while it plays.
            if (effect->isPlaying())
                addBurst(item, *effect, object->transform().position(),
                         std::max(0.1f, object->transform().lossyScale().x), seeThrough);
            // Skips the object's own shape whether or not the effect is playing.
            continue;
        }
        // Looks at the direct parent only; a piece nested deeper is not moved or hidden by the
        // effect.
        if (const auto* effect =
                object->transform().parent()
                    ? object->transform().parent()->gameObject().getComponent<ParticleSystem>()
                    : nullptr) {
            // Pieces of an effect (glass shards) fly apart while it plays and are gone after.
            if (!effect->isPlaying()) continue;
            flyApart(item, *effect, object->transform().localPosition());
        }
        if (isUprightCapsule(*object))
            addFigure(item, hasRenderedChildren(*object), list);
        else
            list.push_back(item);
    }
    // Being stable, the sort keeps scene order between equal depths, so the particles of one
    // burst, which share a depth, keep the same order from frame to frame.
    std::stable_sort(seeThrough.begin(), seeThrough.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
    // The scene renderer draws its gathered opaque models on meeting the first see-through item,
    // so no opaque item may follow one.
    opaque.insert(opaque.end(), seeThrough.begin(), seeThrough.end());
    return opaque;
}

}  // namespace bl
