#include "game/runner/player.h"

#include <cmath>

#include "game/common/vocabulary.h"
#include "game/shooting/drag_and_shoot.h"
#include "platform/core/time.h"

namespace bl {

namespace {
// Glide rates per second: the fraction of the remaining distance covered in one frame is this
// times the frame time, so a 1/60 s frame covers a third of it on a lane step.
constexpr float kLaneGlideRate = 20.0f;
// At 1/60 s a frame covers a sixth of what is left, half the lane rate.
constexpr float kCentreGlideRate = 10.0f;
}  // namespace

void Player::OnEnable() {
    speed = initialSpeed;
    incrementOfSpeed = 0.0f;
    isWin = false;
    // ProcessMove uses only x of this, and rewrites it: during a glide it is the runner's current
    // sideways position, not a fixed start.
    startPos = transform().position();
    currentObstacleSysem.reset();
    isGameOver = false;
    rigidbody = gameObject().getComponent<Rigidbody>();
    haveBallNow = false;
    IS_DEAD_ANIM = false;
    // An opponent gets its ball on enabling, which is why validate demands ballPrefab and
    // positionOfBall for it alone.
    if (!IS_Main_Player) InstantiateBall();
    if (animator) animator->setEnabled(true);
    IS_AIM = false;
    IS_Obstacle = false;
    IS_Center = false;
    playClip(clips::idel);
    if (Xtra_RWD_TXT_Obj) Xtra_RWD_TXT_Obj->setActive(false);
}

void Player::Update() {
    if (!isGameOver) {
        ProcessMove();
        MoveBall();
    }
    // This stands outside the isGameOver test, so the follower keeps up after the run has ended.
    // It keeps its own x, so lane changes do not move it.
    if (Follow_POS) {
        Transform& follow = Follow_POS->transform();
        const Vector3 me = transform().position();
        follow.setPosition({follow.position().x, me.y, me.z});
    }
}

void Player::ProcessMove() {
    const float dt = Time::deltaTime();
    if (isWin) playClip(clips::run_aim);
    if (!IS_DEAD_ANIM) {
        Transform& t = transform();
        Vector3 p = t.position() + t.forward() * ((speed + incrementOfSpeed) * dt);
        // A root stands exactly where it is put, so the run and the glide make one move; under
        // a parent the position is worked back out from the local one, and is read back.
        if (t.parent()) {
            t.setPosition(p);
            p = t.position();
        }
        if (IS_Center) {
            startPos.x = Mathf::Lerp(startPos.x, kCentreLine, kCentreGlideRate * dt);
        } else if (Swipe_Step) {
            if (LEFT_Swipe && S_POS == -1)
                startPos.x = Mathf::Lerp(startPos.x, kLeftLane, kLaneGlideRate * dt);
            else if (Right_Swipe && S_POS == 1)
                startPos.x = Mathf::Lerp(startPos.x, kRightLane, kLaneGlideRate * dt);
        }
        t.setPosition({startPos.x, p.y, p.z});
        playClip(clips::run_aim);
    }
    // The snap back undoes this frame's run and glide, so a held runner stands still; the
    // idle clip is played last so it is the one that shows.
    if (currentObstacleSysem && currentObstacleSysem->GetIsCurrentlyRed()) {
        transform().setPosition(positionOnCurrentObstacle);
        if (!IS_DEAD_ANIM) playClip(clips::idel);
    }
}

void Player::SetCurrentObstacleSystemAndZPos(Ref<ObstacleSystem> obstacleSystem, float zPos) {
    currentObstacleSysem = obstacleSystem;
    const Vector3 p = transform().position();
    // x and y are fixed at the time of the call, so a lane glide made during the hold shows only
    // once the runner is released.
    positionOnCurrentObstacle = {p.x, p.y, zPos};
}

void Player::SetIncrementOfSpeedAsPercentage(float incrementOfSpeedAsPercentage) {
    // Based on initialSpeed and assigned, not added, so repeated calls do not pile up: with
    // initialSpeed and speed both 8, a value of 25 gives 2 and a run speed of 10, and 0 brings
    // back 8.
    incrementOfSpeed = initialSpeed * incrementOfSpeedAsPercentage / 100.0f;
}

void Player::playClip(std::string_view clip) {
    if (Player_Anim_Obj) Player_Anim_Obj->Play(std::string(clip));
}

void Player::describe(Fields<Player>& f) {
    f.field("initialSpeed", &Player::initialSpeed)
        .field("animator", &Player::animator)
        .field("ballPrefab", &Player::ballPrefab)
        .field("positionOfBall", &Player::positionOfBall)
        .field("ballReadyDelay", &Player::ballReadyDelay)
        .field("deathDuration", &Player::deathDuration)
        .field("dragAndShoot", &Player::dragAndShoot)
        .field("Player_Anim_Obj", &Player::Player_Anim_Obj)
        .field("IS_Main_Player", &Player::IS_Main_Player)
        .field("LevelUP_Effect", &Player::LevelUP_Effect)
        .field("Revive_Effect", &Player::Revive_Effect)
        .field("All_Gun_Obj", &Player::All_Gun_Obj)
        .field("S_POS", &Player::S_POS, -1, 1)
        .field("Follow_POS", &Player::Follow_POS)
        .field("Xtra_RWD_TXT_Obj", &Player::Xtra_RWD_TXT_Obj);
    f.method("StartWinCondition", &Player::StartWinCondition)
        .method("StopAndWinDance", &Player::StopAndWinDance)
        .method("StopAndFailDance", &Player::StopAndFailDance);
}

std::string Player::validate(const Player& p) {
    auto finite = [](float v) { return std::isfinite(v); };
    if (!p.animator) return "animator is required (the runner's animator)";
    // ProcessMove multiplies this into the position, so a NaN here would spread to the runner's
    // transform.
    if (!finite(p.initialSpeed)) return "initialSpeed must be a finite number";
    if (!finite(p.ballReadyDelay) || p.ballReadyDelay < 0.0f)
        return "ballReadyDelay must be a finite number of seconds, not negative";
    if (!finite(p.deathDuration) || p.deathDuration < 0.0f)
        return "deathDuration must be a finite number of seconds, not negative";
    if (!p.IS_Main_Player && (!p.ballPrefab || !p.positionOfBall))
        return "an opponent runner (IS_Main_Player false) needs ballPrefab and positionOfBall";
    return {};
}

}  // namespace bl
