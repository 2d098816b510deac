// Where a piece of track stands on the ground: the box, seen from above, that its colliders
// cover. Two pieces whose boxes cross would act on a runner at once, or hide each other.
#pragma once

#include "platform/core/game_object.h"

namespace bl {

struct Footprint {
    float minX = 0.0f, maxX = 0.0f, minZ = 0.0f, maxZ = 0.0f;
    bool empty = true;

    void add(float x, float z);
    // True when the two boxes share more than a sliver (1 mm), so pieces may touch.
    bool overlaps(const Footprint& o) const;
    Footprint moved(float dx, float dz) const;
};

// Every collider of `root` and its descendants, inactive ones included, in world coordinates.
Footprint footprintOf(const GameObject& root);

}  // namespace bl
