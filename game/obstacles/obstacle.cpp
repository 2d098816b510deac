/*
 * Turns a group's colour into visible change: each ChangeState receives the new colour and moves a
 * door or removes glass. GlassObstacle breaks its pieces on green, while BallTank, which shares
 * its list and field registration, removes them on red without effect or sound.
 */
#include "game/obstacles/obstacle.h"

#include <string>

#include "game/audio/sound_manager.h"
#include "game/common/spawn.h"
#include "game/common/vocabulary.h"
#include "platform/core/scene.h"

namespace bl {

void Obstacle::ChangeState(bool) {}

void TwoStateObstacle::ChangeState(bool isRed) {
    if (animator) animator->SetBool(std::string(clips::isRed), isRed);
    if (animation) {
        // An ordinary door closes on red. With Single_Door set the colour no longer counts: a yaw
        // of exactly 0 plays door_close and 90 plays door_open, on either colour.
        bool close = isRed;
        // A single door swings by its own facing: the one built square to the track closes.
        if (Single_Door) close = transform().eulerAngles().y == 0.0f;
        animation->Play(std::string(close ? clips::door_close : clips::door_open));
    }
}

void TwoStateObstacle::describe(Fields<TwoStateObstacle>& f) {
    f.field("animator", &TwoStateObstacle::animator)
        .field("animation", &TwoStateObstacle::animation)
        .field("Single_Door", &TwoStateObstacle::Single_Door);
}

void GlassObstacle::ChangeState(bool isRed) {
    if (isRed) return;
    // The first flag set wins, so Small_Glass overrides both sides; with none set the
    // Win_BrokenGlass effect is used.
    const std::string_view effect = Small_Glass         ? templates::Small_Glass
                                    : Small_Glass_Side1 ? templates::Small_Glass_side1
                                    : Small_Glass_Side2 ? templates::Small_Glass_side2
                                                        : templates::Win_BrokenGlass;
    // The list is never emptied: turning green again replays the effects for broken pieces.
    for (const auto& glass : glasses) {
        // Spawned at the obstacle's own position, once per list entry: three entries give three
        // effects and three sounds.
        spawnTemplate(effect, transform().position(), transform().rotation());
        if (Sound_Manager::instance) Sound_Manager::instance->Glass_Break_Sound();
        if (glass) Destroy(*glass);
    }
}

void GlassObstacle::describe(Fields<GlassObstacle>& f) {
    describeGlass(f);
}

void BallTank::ChangeState(bool isRed) {
    if (!isRed) return;
    for (const auto& glass : glasses)
        if (glass) Destroy(*glass);
}

void BallTank::describe(Fields<BallTank>& f) {
    describeGlass(f);
}

}  // namespace bl
