// The generated benchmark scene: `objects` objects in rows under a few parents, the first
// `behaviours` of them carrying a spinner that turns its transform each frame.
#pragma once

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/reflection.h"
#include "runtime/core/world.h"

namespace bl::bench {

class BenchSpinner final : public Behaviour {
  public:
    BL_TYPE(BenchSpinner)
    float speed = 90.0f;
    void Update() override {
        angle += speed * Time::deltaTime();
        if (angle >= 360.0f) angle -= 360.0f;
    }
    static void describe(Fields<BenchSpinner>& f) { f.field("speed", &BenchSpinner::speed); }
    float angle = 0.0f;
};

inline void buildGeneratedScene(World& world, int objects, int behaviours) {
    Transform* parent = nullptr;
    for (int i = 0; i < objects; ++i) {
        if (i % 100 == 0) parent = &world.createObject("Row" + std::to_string(i / 100)).transform();
        GameObject& g = world.createObject("Item" + std::to_string(i), parent);
        g.transform().setLocalPosition(
            {static_cast<float>(i % 3) - 1.0f, 0.0f, static_cast<float>(i)});
        if (i < behaviours)
            g.addComponent<BenchSpinner>().speed = 30.0f + static_cast<float>(i % 7);
    }
}

}  // namespace bl::bench
