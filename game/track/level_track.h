// A level's environment: it lays out its level's track (one prefab per level, see
// docs/scene-format.md) the first time it is shown, so only the level being played has its
// pieces in the scene.
#pragma once

#include <string>

#include "platform/core/game_object.h"
#include "platform/reflection.h"

namespace bl {

class Level_Track final : public Behaviour {
  public:
    BL_TYPE(Level_Track)
    const Prefab* track = nullptr;

    void OnEnable() override;
    GameObject* laidOut() const { return laidOut_.get(); }

    static void describe(Fields<Level_Track>& f) { f.field("track", &Level_Track::track); }
    static std::string validate(const Level_Track& t) {
        return t.track ? std::string() : "track is required (the level's track prefab)";
    }

  private:
    Ref<GameObject> laidOut_;
};

}  // namespace bl
