// The waypoint holder: owns the two routes of a level and hands each route tracker its own,
// the player's route to the tracker on the object named "Player", the opponent's to the rest.
#pragma once

#include <vector>

#include "platform/core/game_object.h"
#include "platform/reflection.h"

namespace bl {

class Path_Point final : public Behaviour {
  public:
    BL_TYPE(Path_Point)
    std::vector<Ref<Transform>> _waypointsPositions;
    std::vector<Ref<Transform>> Enemy_waypointsPositions;

    void OnEnable() override;

    static void describe(Fields<Path_Point>& f);
};

}  // namespace bl
