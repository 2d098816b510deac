// A runner with a route tracker and a progress slider, and waypoint chains placed along z.
#pragma once

#include <string>
#include <vector>

#include "game/route/test_dist.h"
#include "platform/ui.h"
#include "tests/support/game_world.h"

namespace bl::test {

// Makes one object per point, named by its index, and returns them in the order given, which is
// the order of the route. An empty list gives an empty route.
inline std::vector<Ref<Transform>> waypointsAt(World& w, const std::string& name,
                                               const std::vector<Vector3>& points) {
    std::vector<Ref<Transform>> out;
    for (std::size_t i = 0; i < points.size(); ++i) {
        GameObject& o = w.createObject(name + std::to_string(i));
        o.transform().setPosition(points[i]);
        out.push_back(o.transform());
    }
    return out;
}

// The pointers refer to objects owned by the world, so they are valid only until those objects are
// destroyed. Without withSlider, slider stays null and the tracker is given none.
struct TrackedRunner {
    GameObject* runner = nullptr;
    TEST_Dist* tracker = nullptr;
    Slider* slider = nullptr;

    TrackedRunner(World& w, const std::string& name, const std::string& tag, Vector3 at,
                  const std::vector<Vector3>& route, bool withSlider = true) {
        if (withSlider) slider = &w.createObject(name + "Slider").addComponent<Slider>();
        // Created asleep so that tag, position, path and slider are all set before the tracker
        // comes to life in the last step.
        runner = &w.createObject(name, nullptr, false);
        runner->tag = tag;
        runner->transform().setPosition(at);
        tracker = &runner->addComponent<TEST_Dist>();
        tracker->path = waypointsAt(w, name + "Point", route);
        tracker->Location_Slider = slider;
        w.bringToLife(*runner);
    }
    void moveTo(Vector3 p) const { runner->transform().setPosition(p); }
};

}  // namespace bl::test
