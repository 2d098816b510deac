#include "game/shooting/launcher_fps.h"

#include <algorithm>
#include <cmath>

#include "game/audio/sound_manager.h"
#include "game/runner/player.h"
#include "game/shooting/ball.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/input.h"

namespace bl {

void LauncherFPS::Awake() {
    TrajectoryPredictor& predictor = gameObject().addComponent<TrajectoryPredictor>();
    predictor.accuracy = 0.998f;
    predictor.iterationLimit = 600;
    predictor.lineWidth = 0.25f;
    predictor.lineMaterial = _Apply_Matirial;
    predictor.textureTilingMult = 0.17f;
    // The aim line passes through whatever sits on the ignore-raycast layer, as shots do not.
    predictor.raycastMask = ~(1 << Physics::IgnoreRaycastLayer);
    predictor.endPointMarker = End_Point_Obj;
    tp = predictor;
}

void LauncherFPS::Update() {
    // On a keyboard the fire key is the aim control: held it aims, let go it fires.
    if (Input::GetKeyDown(KeyCode::Space)) {
        touch = true;
        touchEnter();
    }
    if (Input::GetKeyUp(KeyCode::Space)) {
        touch = false;
        launchNow();
    }
    // NaN is pulled back too, to the slowest shot rather than left to poison the velocity.
    force = std::isnan(force) ? kMinForce : std::clamp(force, kMinForce, kMaxForce);
    // A launcher built without its scene references (refused at load) keeps the request
    // pending instead of aborting.
    if (launch && player && launchPoint && objToLaunch && !player->isGameOver &&
        !player->IS_DEAD_ANIM) {
        launch = false;
        Launch();
    }
    if (Gun_position_obj) transform().setPosition(Gun_position_obj->transform().position());
}

void LauncherFPS::Launch() {
    GameObject& shot = Instantiate(*objToLaunch);
    if (Ball* ball = shot.getComponent<Ball>()) {
        ball->UnfreezePosition();
        ball->StartDieCoroutine();
    }
    shot.transform().setPosition(launchPoint->position());
    shot.transform().setRotation(launchPoint->rotation());
    if (Rigidbody* body = shot.getComponent<Rigidbody>())
        body->setVelocity(launchPoint->forward() * force);
    if (Sound_Manager::instance) Sound_Manager::instance->GunFire_Sound();
}

void LauncherFPS::touchEnter() {
    if (launchPoint) launchPoint->setEulerAngles({-10.0f, 2.0f, 0.0f});
}

// The gun's turning part follows the launcher's yaw only within 60 degrees either side of
// straight ahead; beyond that it keeps its last heading.
void LauncherFPS::turnSpinParent() {
    if (!Spin_Parent_Obj) return;
    const float y = transform().localEulerAngles().y;
    if ((y >= 0.0f && y < 60.0f) || (y > 300.0f && y <= 360.0f))
        Spin_Parent_Obj->transform().setLocalEulerAngles({0.0f, y, 0.0f});
}

void LauncherFPS::FixedUpdate() {
    if (touch) {
        tp->drawDebugOnPrediction = true;
        if (player) player->IS_AIM = true;
        turnSpinParent();
    } else {
        tp->drawDebugOnPrediction = false;
        if (player) player->IS_AIM = false;
        if (Spin_Parent_Obj) Spin_Parent_Obj->transform().setLocalEulerAngles({0.0f, 0.0f, 0.0f});
    }
    tp->debugLineDuration = Time::unscaledDeltaTime();
    if (!launchPoint) return;
    tp->Predict3D(launchPoint->position(), launchPoint->forward() * force, Physics::gravity(),
                  0.0f);
    if (infoText && tp->hitSomething() && tp->hitInfo3D().collider)
        showHit(infoText->text, tp->hitInfo3D().collider->gameObject().name);
}

// The label is rewritten every physics step with what is usually the same name: it is built in
// place, only when it changes, so aiming takes nothing from the heap.
void LauncherFPS::showHit(std::string& label, const std::string& name) {
    constexpr std::string_view kPrefix = "Hit Object: ";
    if (label.size() == kPrefix.size() + name.size() && label.starts_with(kPrefix) &&
        label.ends_with(name))
        return;
    label.assign(kPrefix).append(name);
}

void LauncherFPS::describe(Fields<LauncherFPS>& f) {
    f.field("objToLaunch", &LauncherFPS::objToLaunch)
        .field("launchPoint", &LauncherFPS::launchPoint)
        .field("infoText", &LauncherFPS::infoText)
        .field("launch", &LauncherFPS::launch)
        .field("force", &LauncherFPS::force)
        .field("touch", &LauncherFPS::touch)
        .field("player", &LauncherFPS::player)
        .field("_Apply_Matirial", &LauncherFPS::_Apply_Matirial)
        .field("End_Point_Obj", &LauncherFPS::End_Point_Obj)
        .field("Spin_Parent_Obj", &LauncherFPS::Spin_Parent_Obj)
        .field("Gun_position_obj", &LauncherFPS::Gun_position_obj);
    f.method("launchNow", &LauncherFPS::launchNow).method("touchEnter", &LauncherFPS::touchEnter);
}

std::string LauncherFPS::validate(const LauncherFPS& l) {
    if (!l.objToLaunch) return "objToLaunch is required (the ball template the launcher fires)";
    if (!l.launchPoint) return "launchPoint is required (the muzzle the shot leaves from)";
    if (!l.player) return "player is required (the runner the launcher belongs to)";
    return {};
}

}  // namespace bl
