#include "game/runner/path_point.h"

#include "game/route/test_dist.h"
#include "platform/core/scene.h"

namespace bl {

// Trackers that appear later get no route from here; the name test is exact, case included.
void Path_Point::OnEnable() {
    for (TEST_Dist* tracker : FindObjectsOfType<TEST_Dist>())
        tracker->path =
            tracker->gameObject().name == "Player" ? _waypointsPositions : Enemy_waypointsPositions;
}

void Path_Point::describe(Fields<Path_Point>& f) {
    f.field("_waypointsPositions", &Path_Point::_waypointsPositions)
        .field("Enemy_waypointsPositions", &Path_Point::Enemy_waypointsPositions);
}

}  // namespace bl
