// A red/green obstacle group: the state other behaviours read, the obstacle told of each
// change, the parts painted in the state's colour, and the return to the designed state each
// time the group is enabled.
#pragma once

#include <string>
#include <vector>

#include "game/obstacles/obstacle.h"
#include "platform/core/game_object.h"
#include "platform/core/sequence.h"
#include "platform/reflection.h"
#include "platform/rendering.h"

namespace bl {

class ObstacleSystem final : public Behaviour {
  public:
    BL_TYPE(ObstacleSystem)
    bool isCurrentlyRed = false;
    std::vector<Ref<MeshRenderer>> body;
    Material* greenColor = nullptr;
    Material* redColor = nullptr;
    Ref<Obstacle> obstacle;
    std::vector<Ref<MeshRenderer>> body_2;
    Material* B2_greenColor = nullptr;
    Material* B2_redColor = nullptr;
    bool TMP_VAL = false;

    void ChangeState();
    void ChangeState_2();
    bool GetIsCurrentlyRed() const { return isCurrentlyRed; }

    void Awake() override;
    void OnEnable() override;
    static void describe(Fields<ObstacleSystem>& f);
    static std::string validate(const ObstacleSystem& s);

  private:
    void SetMaterials();
    Sequence Wait_Reset_Default();
};

}  // namespace bl
