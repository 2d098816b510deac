#include "game/route/rank_manager.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "game/level/play_area.h"
#include "platform/core/scene.h"

namespace bl {

namespace {
constexpr float kRankPeriod = 0.2f;

// A distance that is not a number sorts last instead of breaking the sort's ordering.
bool shorter(float a, float b) {
    if (std::isnan(a)) return false;
    if (std::isnan(b)) return true;
    return a < b;
}
}  // namespace

// Start rather than Awake: by then every tracker of the scene is awake, whatever the file order.
void Rank_Manager::Start() {
    scripts.clear();
    for (TEST_Dist* tracker : FindObjectsOfType<TEST_Dist>()) scripts.emplace_back(tracker);
    StartSequence(WaitFor_RankUpdate());
}

Sequence Rank_Manager::WaitFor_RankUpdate() {
    for (;;) {
        co_await Seconds(kRankPeriod);
        if (playArea::instance) rankTrackers();
    }
}

void Rank_Manager::rankTrackers() {
    // One slot per live tracker: a longer working array would rank stray values as runners,
    // a shorter one could not hold every distance.
    Dist.clear();
    for (const Ref<TEST_Dist>& tracker : scripts)
        if (tracker) Dist.push_back(tracker->Remain_Distance);
    std::sort(Dist.begin(), Dist.end(), shorter);

    // Equal distances share the rank of the last position they fill: later positions win.
    for (std::size_t i = 0; i < Dist.size(); ++i)
        for (const Ref<TEST_Dist>& tracker : scripts)
            if (tracker && tracker->Remain_Distance == Dist[i])
                tracker->RANK_NUMBER = static_cast<int>(i) + 1;
}

void Rank_Manager::describe(Fields<Rank_Manager>& f) {
    f.field("Dist", &Rank_Manager::Dist);
}

}  // namespace bl
