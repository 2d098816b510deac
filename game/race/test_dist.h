// The route tracker that follows one runner along its chain of waypoints. Declared here with
// the route the waypoint holder hands it; the distance and ranking are still to come.
#pragma once

#include <vector>

#include "platform/core/game_object.h"
#include "platform/reflection.h"

namespace bl {

class TEST_Dist final : public Behaviour {
public:
    BL_TYPE(TEST_Dist)
    std::vector<Ref<Transform>> path;

    static void describe(Fields<TEST_Dist>& f) { f.field("path", &TEST_Dist::path); }
};

}  // namespace bl
