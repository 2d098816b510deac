// Orders the route trackers by distance left, five times a second, and gives each its rank:
// 1 for the leader. Trackers that are behind use the rank to catch up to far waypoints.
#pragma once

#include <vector>

#include "game/route/test_dist.h"
#include "platform/core/game_object.h"
#include "platform/core/sequence.h"
#include "platform/reflection.h"

namespace bl {

class Rank_Manager final : public Behaviour {
  public:
    BL_TYPE(Rank_Manager)
    std::vector<Ref<TEST_Dist>> scripts;
    std::vector<float> Dist;

    void Start() override;

    static void describe(Fields<Rank_Manager>& f);

  private:
    Sequence WaitFor_RankUpdate();
    void rankTrackers();
};

}  // namespace bl
