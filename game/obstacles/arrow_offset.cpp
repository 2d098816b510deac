/*
 * Slides the texture of the mesh found in Awake, with IS_RED choosing the direction.
 */
#include "game/obstacles/arrow_offset.h"

#include "platform/core/time.h"

namespace bl {

void ArrowOffSet::Awake() {
    rend = gameObject().getComponent<MeshRenderer>();
}

void ArrowOffSet::Update() {
    if (!rend) return;
    Material* m = rend->ownMaterial();
    if (!m) return;
    // Taken from the clock, not summed: speed 0.5 at 3 seconds gives 1.5, or -1.5 when green.
    const float offset = Time::time() * scrollSpeed;
    m->mainTextureOffset = Vector2(0.0f, IS_RED ? offset : -offset);
}

void ArrowOffSet::describe(Fields<ArrowOffSet>& f) {
    f.field("scrollSpeed", &ArrowOffSet::scrollSpeed).field("IS_RED", &ArrowOffSet::IS_RED);
}

}  // namespace bl
