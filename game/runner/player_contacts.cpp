// What the runner's contacts do: obstacles that kill it for a moment, the hill that pushes it
// up, the win markers at the end of the track and the centring trigger.
#include <string>

#include "game/audio/sound_manager.h"
#include "game/audio/vibration.h"
#include "game/common/vocabulary.h"
#include "game/obstacles/smasher.h"
#include "game/race/level_manager.h"
#include "game/race/ui_manager.h"
#include "game/runner/player.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/number_text.h"

namespace bl {

void Player::OnCollisionEnter(Collision& collision) {
    if (!collision.gameObject) return;
    const GameObject& other = *collision.gameObject;
    if (other.compareTag(tags::Smasher)) {
        // An object tagged as a smasher without its behaviour has no restart point to offer.
        const Smasher* smasher = other.getComponent<Smasher>();
        if (smasher && smasher->GetPosOfAfterSmash())
            DieAndSetCurrentPosition(smasher->GetPosOfAfterSmash()->position().z);
    } else if (other.compareTag(tags::HillObstacle)) {
        MoveUpABit();
    } else if (other.compareTag(tags::FallingBalls)) {
        DieAndSetCurrentPosition(transform().position().z + 1.0f);
    } else if (other.compareTag(tags::Ball)) {
        DieAndSetCurrentPosition(transform().position().z);
        vibrateIfAllowed(HapticKind::Success);
        Debug::Log("Start Position..." + numberText(transform().position().z));
    } else if (other.compareTag(tags::LevelEndCubes)) {
        WinContact();
    }
}

void Player::OnCollisionStay(Collision& collision) {
    if (collision.gameObject && collision.gameObject->compareTag(tags::HillObstacle)) MoveUpABit();
}

void Player::OnTriggerEnter(Collider& other) {
    const GameObject& volume = other.gameObject();
    if (volume.compareTag(tags::GameWin)) WinContact();
    if (volume.compareTag(tags::IS_CENTER)) IS_Center = true;
}

void Player::WinContact() {
    isGameOver = true;
    if (LevelManager* match = FindObjectOfType<LevelManager>())
        if (match->uiManager) match->uiManager->ShowWin_Dialog();
    StopAndWinDance();
}

// The push scales with the base speed only; an accelerator's share does not climb hills.
void Player::MoveUpABit() {
    if (!rigidbody) return;
    const Vector3 push = Vector3::forward() + Vector3::up() * 100.0f;
    rigidbody->AddForce(push * (Time::deltaTime() * speed), ForceMode::Force);
}

void Player::DieAndSetCurrentPosition(float zPos) {
    const Vector3 p = transform().position();
    transform().setPosition({p.x, p.y, zPos});
    if (!IS_DEAD_ANIM) StartSequence(Wait_Death(deathDuration));
}

Sequence Player::Wait_Death(float duration) {
    animator->SetBool(std::string(clips::isDead), true);
    IS_DEAD_ANIM = true;
    if (Sound_Manager::instance) Sound_Manager::instance->Character_Death_Sound();
    if (Player_Anim_Obj) {
        Player_Anim_Obj->setSpeed(std::string(clips::death), 2.0f);
        Player_Anim_Obj->Play(std::string(clips::death));
    }
    co_await Seconds(duration);
    animator->SetBool(std::string(clips::isDead), false);
    IS_DEAD_ANIM = false;
    if (Revive_Effect) Revive_Effect->Play();
}

}  // namespace bl
