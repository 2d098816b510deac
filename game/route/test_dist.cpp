#include "game/route/test_dist.h"

#include <cstddef>

#include "game/common/vocabulary.h"
#include "platform/core/time.h"

namespace bl {

namespace {
// Waypoints closer than this count as reached, whatever the scene says.
constexpr float kReachDistance = 30.0f;
// Within this of the route's end the runner has arrived.
constexpr float kArrivedWithin = 2.0f;

Vector3 at(const Ref<Transform>& point) {
    return point->position();
}
}  // namespace

void TEST_Dist::OnEnable() {
    target = transform();
    currentPoint = 0;
    ROUTE_KM_TOTAL = 0.0f;
    OneTime_Call = true;
    Target_Reached = false;
    Debug::Log(gameObject().compareTag(tags::Player) ? "Player..." : "Opponent...");
    reachDistance = kReachDistance;
}

// Summed segment by segment in route order, so the figure matches what a runner covers.
float TEST_Dist::restOfRoute(int from) const {
    float rest = 0.0f;
    const int n = static_cast<int>(path.size());
    for (int i = from; i < n - 1; ++i)
        rest += Vector3::Distance(at(path[static_cast<std::size_t>(i)]),
                                  at(path[static_cast<std::size_t>(i + 1)]));
    return rest;
}

void TEST_Dist::Update() {
    if (path.empty()) return;
    const int n = static_cast<int>(path.size());
    // A route handed over again mid-run may be shorter than the index already reached; the
    // index never points past its end.
    if (currentPoint >= n) currentPoint = n - 1;
    const std::size_t cur = static_cast<std::size_t>(currentPoint);

    if (target && OneTime_Call) {
        OneTime_Call = false;
        ROUTE_KM_TOTAL += restOfRoute(currentPoint);
        ROUTE_KM_TOTAL += Vector3::Distance(target->position(), at(path[cur]));
        if (Location_Slider) Location_Slider->maxValue = ROUTE_KM_TOTAL;
    }

    const float rest = restOfRoute(currentPoint);
    if (!Target_Reached && target)
        Remain_Distance = rest + Vector3::Distance(target->position(), at(path[cur]));

    if (Remain_Distance <= kArrivedWithin && !Target_Reached) {
        Target_Reached = true;
        Debug::Log("Target Comp....");
    }
    if (Remain_Distance > kArrivedWithin && !Target_Reached && Location_Slider)
        Location_Slider->setValue(ROUTE_KM_TOTAL - Remain_Distance);

    if (!target) return;
    if (currentPoint >= n - 1) return;  // the last waypoint is never passed
    const Vector3 here = target->position();
    if (Vector3::Distance(at(path[cur]), here) <= reachDistance) currentPoint += 1;

    // Only a runner that is behind may skip ahead, to the farthest waypoint it is already near.
    if (RANK_NUMBER >= 2) {
        for (int j = 0; j < n; ++j)
            if (Vector3::Distance(at(path[static_cast<std::size_t>(j)]), here) <= reachDistance &&
                j > currentPoint)
                currentPoint = j;
    }
}

void TEST_Dist::describe(Fields<TEST_Dist>& f) {
    f.field("path", &TEST_Dist::path)
        .field("Remain_Distance", &TEST_Dist::Remain_Distance)
        .field("RANK_NUMBER", &TEST_Dist::RANK_NUMBER)
        .field("Location_Slider", &TEST_Dist::Location_Slider);
}

}  // namespace bl
