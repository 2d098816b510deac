// The player's launcher: fires a ball along its muzzle at its launch speed each time a launch
// is asked for, and while it is touched shows the predicted flight as a line with a marker.
#pragma once

#include <string>

#include "platform/core/game_object.h"
#include "platform/reflection.h"
#include "platform/rendering.h"
#include "platform/trajectory.h"
#include "platform/ui.h"

namespace bl {

class Player;

class LauncherFPS final : public Behaviour {
  public:
    BL_TYPE(LauncherFPS)
    static constexpr float kMinForce = 10.0f;
    static constexpr float kMaxForce = 150.0f;

    const Prefab* objToLaunch = nullptr;
    Ref<Transform> launchPoint;
    Ref<Text> infoText;
    bool launch = false;
    float force = kMaxForce;
    bool touch = false;
    Ref<Player> player;
    Material* _Apply_Matirial = nullptr;
    Ref<GameObject> End_Point_Obj;
    Ref<GameObject> Spin_Parent_Obj;
    Ref<GameObject> Gun_position_obj;
    Ref<TrajectoryPredictor> tp;

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

    // Several requests before the next frame still fire one ball.
    void launchNow() { launch = true; }
    void touchEnter();

    static void describe(Fields<LauncherFPS>& f);
    static std::string validate(const LauncherFPS& l);

    // Writes "Hit Object: <name>" into `label`, unless it already says so.
    static void showHit(std::string& label, const std::string& name);

  private:
    void Launch();
    void turnSpinParent();
};

}  // namespace bl
