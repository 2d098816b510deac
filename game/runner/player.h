// The runner character shared by the player's runner and the opponent: forward running, the
// lane glide that swipes ask for, the hold at a red obstacle group, the carried ball, what its
// contacts do, the death and revival, and the endings of a run.
#pragma once

#include <string>
#include <string_view>

#include "game/obstacles/obstacle_system.h"
#include "platform/animation.h"
#include "platform/core/game_object.h"
#include "platform/core/sequence.h"
#include "platform/math.h"
#include "platform/physics.h"
#include "platform/reflection.h"
#include "platform/rendering.h"

namespace bl {

class DragAndShoot;

class Player final : public Behaviour {
  public:
    BL_TYPE(Player)
    // Lanes are world x positions; the track is laid out around x = 0.
    static constexpr float kLeftLane = -1.0f;
    static constexpr float kCentreLine = 0.0f;
    static constexpr float kRightLane = 1.0f;

    float initialSpeed = 2.0f;
    float speed = 0.0f;
    Ref<Animator> animator;
    const Prefab* ballPrefab = nullptr;
    Ref<Transform> positionOfBall;
    float ballReadyDelay = 0.0f;
    float deathDuration = 2.0f;
    Ref<DragAndShoot> dragAndShoot;
    Ref<ObstacleSystem> currentObstacleSysem;
    Vector3 positionOnCurrentObstacle;
    Vector3 startPos;
    float incrementOfSpeed = 0.0f;
    Ref<Rigidbody> rigidbody;
    Ref<GameObject> currentBall;
    bool haveBallNow = false;
    bool isGameOver = false;
    bool isWin = false;
    Ref<Animation> Player_Anim_Obj;
    bool IS_AIM = false;
    bool IS_Main_Player = false;
    bool IS_DEAD_ANIM = false;
    Ref<ParticleSystem> LevelUP_Effect;
    Ref<ParticleSystem> Revive_Effect;
    Ref<GameObject> All_Gun_Obj;
    bool Swipe_Step = false;
    bool LEFT_Swipe = false;
    bool Right_Swipe = false;
    bool IS_Center = false;
    int S_POS = 0;
    bool IS_Obstacle = false;
    Ref<GameObject> Follow_POS;
    Ref<GameObject> Xtra_RWD_TXT_Obj;

    void OnEnable() override;
    void Update() override;
    void OnCollisionEnter(Collision& collision) override;
    void OnCollisionStay(Collision& collision) override;
    void OnTriggerEnter(Collider& other) override;

    void SetCurrentObstacleSystemAndZPos(Ref<ObstacleSystem> obstacleSystem, float zPos);
    void SetIncrementOfSpeedAsPercentage(float incrementOfSpeedAsPercentage);
    void ThrowBall(Vector3 throwVector, bool isForceModeImpulse);
    void StartWinCondition();
    void StopAndWinDance();
    void StopAndFailDance();
    float GetBallReadyDelay() const { return ballReadyDelay; }
    bool GetHaveBallNow() const { return haveBallNow; }

    static void describe(Fields<Player>& f);
    static std::string validate(const Player& p);

  private:
    void ProcessMove();
    void MoveBall();
    void InstantiateBall();
    void MoveUpABit();
    void DieAndSetCurrentPosition(float zPos);
    void WinContact();
    void playClip(std::string_view clip);
    void turnSkinAbout();
    Sequence Wait_Death(float duration);
    Sequence Wait_Ball_Ready();
    Sequence Wait_Aim_End();
};

}  // namespace bl
