#include "game/arithmetic/collect_object.h"

#include <bit>
#include <cstdint>

#include "game/audio/sound_manager.h"
#include "game/audio/vibration.h"
#include "game/common/spawn.h"
#include "game/common/vocabulary.h"
#include "game/level/play_area.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"

namespace bl {

void Collect_Object::Start() {
    angle = transform().localEulerAngles();
    // Euler angles read back in 0..360: a pickup placed tilted a little the other way (-4
    // reads 356) would otherwise swing all the way round before it starts to rock.
    if (angle.z > 180.0f) angle.z -= 360.0f;
    const Vector3 s = transform().localScale();
    transform().setLocalScale({s.x + kGrowBy, s.y + kGrowBy, s.z + kGrowBy});
    const auto shield = IS_Positive ? templates::M_ShieldGreen : templates::M_ShieldRED;
    if (GameObject* model = spawnTemplate(shield, transform().position(), transform().rotation()))
        model->transform().setParent(&transform(), true);
}

// The rocking moves the roll alone: the yaw and pitch part of the turn is built once and kept
// while those two angles keep their bits, and the roll is put after it just as a turn built
// from all three angles puts it, so the pose comes out the same to the bit.
Quaternion Collect_Object::rocked() {
    const std::uint32_t x = std::bit_cast<std::uint32_t>(angle.x);
    const std::uint32_t y = std::bit_cast<std::uint32_t>(angle.y);
    if (!tiltKept_ || x != tiltX_ || y != tiltY_) {
        tilt_ = Quaternion::AngleAxis(angle.y, Vector3::up()) *
                Quaternion::AngleAxis(angle.x, Vector3::right());
        tiltX_ = x;
        tiltY_ = y;
        tiltKept_ = true;
    }
    return tilt_ * Quaternion::AngleAxis(angle.z, Vector3::forward());
}

void Collect_Object::Update() {
    // Paused or slowed, the pickup holds still and later resumes where it stopped.
    if (Time::timeScale() != 1.0f) return;
    if (Left) {
        angle.z += Value;
        transform().setLocalRotation(rocked());
        if (angle.z > kSwingLimit) {
            Left = false;
            right = true;
        }
    } else if (right) {
        angle.z -= Value;
        transform().setLocalRotation(rocked());
        if (angle.z < -kSwingLimit) {
            Left = true;
            right = false;
        }
    }
}

void Collect_Object::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag(tags::Player)) return;
    // The pickup leaves at the end of the frame; a second contact before then counts nothing.
    if (collected_) return;
    collected_ = true;
    if (playArea* level = playArea::instance.get()) {
        if (IS_Positive) {
            level->Cur_Brain_Power += 1.0f;
            if (Sound_Manager::instance) Sound_Manager::instance->Positive_Collect_Sound();
            level->Call_Right_Emoji();
        } else {
            if (level->Cur_Brain_Power > 0.0f) level->Cur_Brain_Power -= 1.0f;
            if (Sound_Manager::instance) Sound_Manager::instance->Nagative_Collect_Sound();
            level->Call_Wrong_Emoji();
        }
    }
    Vibrate_Call();
    spawnTemplate(templates::Collect_Effect, transform().position(), transform().rotation());
    if (Sound_Manager::instance) Sound_Manager::instance->BT_CLICK_Sound();
    Destroy(gameObject());
}

void Collect_Object::Vibrate_Call() {
    vibrateIfAllowed(HapticKind::Vibrate);
}

void Collect_Object::describe(Fields<Collect_Object>& f) {
    f.field("IS_Positive", &Collect_Object::IS_Positive)
        .field("Left", &Collect_Object::Left)
        .field("right", &Collect_Object::right)
        .field("Value", &Collect_Object::Value);
}

}  // namespace bl
