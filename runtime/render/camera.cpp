// The screen size and the perspective camera's mapping between pixels and the world.
//
// Design note. The camera looks down its own +z with +y up and ignores its transform's scale,
// so the mapping depends only on its world position and rotation, its vertical field of view
// and the screen's aspect. All three mappings are written in terms of one "view" direction per
// pixel, (ndc.x * tan(fov/2) * aspect, ndc.y * tan(fov/2), 1) in camera space, which is what
// keeps them exact inverses of each other.
#include "platform/camera.h"

#include <cmath>
#include <string>

#include "platform/core/time.h"
#include "runtime/core/world.h"

namespace bl {

namespace {
// A phone held upright, for runs without a window.
int g_width = 1080;
int g_height = 1920;

// Camera-space depth below which a point counts as lying in the camera's own plane; dividing
// by it keeps the result finite instead of producing infinities for the caller to trip on.
constexpr float kMinDepth = 1e-6f;

float tanHalfFov(const Camera& c) {
    return std::tan(c.fieldOfView * 0.5f * Mathf::Deg2Rad);
}

// Pixel to the camera-space point at depth 1 on the line through it.
Vector3 viewDirection(const Camera& c, Vector3 pixel) {
    const float ndcX = 2.0f * pixel.x / static_cast<float>(Screen::width()) - 1.0f;
    const float ndcY = 2.0f * pixel.y / static_cast<float>(Screen::height()) - 1.0f;
    const float t = tanHalfFov(c);
    return {ndcX * t * c.aspect(), ndcY * t, 1.0f};
}
}  // namespace

int Screen::width() {
    return g_width;
}
int Screen::height() {
    return g_height;
}

bool Screen::setSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        Debug::Log("Screen.setSize: size must be positive (got " + std::to_string(width) + " x " +
                   std::to_string(height) + ")");
        return false;
    }
    g_width = width;
    g_height = height;
    return true;
}

float Camera::aspect() const {
    return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

Ray Camera::ScreenPointToRay(Vector3 pixel) const {
    const Transform& t = transform();
    const Vector3 dir = viewDirection(*this, pixel);
    const Vector3 onNear = t.position() + t.rotation() * (dir * nearClipPlane);
    return Ray(onNear, t.rotation() * dir);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Transform& t = transform();
    const Vector3 local = t.rotation().inverse() * (world - t.position());
    float depth = local.z;
    if (std::fabs(depth) < kMinDepth) depth = depth < 0.0f ? -kMinDepth : kMinDepth;
    const float th = tanHalfFov(*this);
    const float ndcX = local.x / (depth * th * aspect());
    const float ndcY = local.y / (depth * th);
    return {(ndcX + 1.0f) * 0.5f * static_cast<float>(Screen::width()),
            (ndcY + 1.0f) * 0.5f * static_cast<float>(Screen::height()), local.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 pixel) const {
    const Transform& t = transform();
    return t.position() + t.rotation() * (viewDirection(*this, pixel) * pixel.z);
}

Camera* Camera::main() {
    World* world = World::current();
    if (!world) return nullptr;
    for (const auto& object : world->objects()) {
        if (!object->activeInHierarchy() || !object->compareTag("MainCamera")) continue;
        for (const auto& c : object->components())
            if (auto* camera = dynamic_cast<Camera*>(c.get()); camera && camera->enabled())
                return camera;
    }
    return nullptr;
}

void Camera::describe(Fields<Camera>& f) {
    f.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane);
}

std::string Camera::validate(const Camera& c) {
    if (!std::isfinite(c.fieldOfView) || c.fieldOfView <= 0.0f || c.fieldOfView >= 180.0f)
        return "fieldOfView must lie between 0 and 180 degrees";
    if (!std::isfinite(c.nearClipPlane) || c.nearClipPlane <= 0.0f)
        return "nearClipPlane must be positive and finite";
    if (!std::isfinite(c.farClipPlane) || c.farClipPlane <= c.nearClipPlane)
        return "farClipPlane must be finite and beyond nearClipPlane";
    return {};
}

}  // namespace bl
