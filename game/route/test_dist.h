// The route tracker that follows one runner along its chain of waypoints: how much of the route
// is left, the runner's progress slider, and a catch-up for a runner that is not leading.
#pragma once

#include <vector>

#include "platform/core/game_object.h"
#include "platform/reflection.h"
#include "platform/ui.h"

namespace bl {

class TEST_Dist final : public Behaviour {
  public:
    BL_TYPE(TEST_Dist)
    Ref<Transform> target;
    std::vector<Ref<Transform>> path;
    int currentPoint = 0;
    float ROUTE_KM_TOTAL = 0.0f;
    float Remain_Distance = 0.0f;
    bool OneTime_Call = true;
    bool Target_Reached = false;
    float reachDistance = 100.0f;
    int RANK_NUMBER = 0;
    Ref<Slider> Location_Slider;

    void OnEnable() override;
    void Update() override;

    static void describe(Fields<TEST_Dist>& f);

  private:
    float restOfRoute(int from) const;
};

}  // namespace bl
