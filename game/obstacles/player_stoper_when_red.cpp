/*
 * Holds a runner at the depth where it entered while the group is red. Entry records the position,
 * and entry or a later contact step hands the group and that depth to the runner; leaving the zone
 * hands over null and clears currentChar. There is one currentChar and one recorded position for
 * both runners.
 */
#include "game/obstacles/player_stoper_when_red.h"

#include "game/audio/sound_manager.h"
#include "game/common/vocabulary.h"
#include "game/race/level_manager.h"
#include "game/runner/player.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/number_text.h"

namespace bl {

namespace {
bool isRunner(const GameObject& o) {
    return o.compareTag(tags::Player) || o.compareTag(tags::Enemy);
}
}  // namespace

void PlayerStoperWhenRed::Awake() {
    currentChar.reset();
    IS_Sound_Play = true;
}

void PlayerStoperWhenRed::hold() {
    currentChar->SetCurrentObstacleSystemAndZPos(obstacleSystem.get(), posOfFirstHit.z);
}

void PlayerStoperWhenRed::OnTriggerEnter(Collider& other) {
    const GameObject& o = other.gameObject();
    if (isRunner(o)) {
        // Recorded even while the group is green, because OnTriggerStay needs this depth if the
        // group turns red with the runner already inside.
        posOfFirstHit = o.transform().position();
        IS_Sound_Play = true;
    }
    if (!obstacleSystem->GetIsCurrentlyRed() || currentChar) return;
    Player* runner = matchRunnerFor(o);
    if (!runner) return;
    currentChar = runner;
    hold();
}

void PlayerStoperWhenRed::OnTriggerStay(Collider& other) {
    if (!obstacleSystem->GetIsCurrentlyRed()) {
        IS_Sound_Play = true;
        return;
    }
    const GameObject& o = other.gameObject();
    // Contact steps repeat, so the flag limits the sound to one per entry or red spell; entry and
    // green both arm it again.
    if (o.compareTag(tags::Player) && IS_Sound_Play) {
        IS_Sound_Play = false;
        if (Sound_Manager::instance) Sound_Manager::instance->Door_Hit_Sound();
    }
    Player* runner = matchRunnerFor(o);
    if (!runner) return;
    currentChar = runner;
    hold();
}

void PlayerStoperWhenRed::OnTriggerExit(Collider& other) {
    if (!isRunner(other.gameObject()) || !currentChar) return;
    currentChar->SetCurrentObstacleSystemAndZPos(nullptr, 0.0f);
    currentChar.reset();
    Debug::Log("...Exit...." + numberText(TEMP));
}

void PlayerStoperWhenRed::describe(Fields<PlayerStoperWhenRed>& f) {
    f.field("obstacleSystem", &PlayerStoperWhenRed::obstacleSystem)
        .field("TEMP", &PlayerStoperWhenRed::TEMP);
}

std::string PlayerStoperWhenRed::validate(const PlayerStoperWhenRed& s) {
    return s.obstacleSystem ? std::string()
                            : "obstacleSystem is required (the group whose red holds runners)";
}

}  // namespace bl
