#include "game/decor/destroy_particle.h"

#include "game/common/keys.h"
#include "platform/audio.h"
#include "platform/core/scene.h"
#include "platform/settings.h"

namespace bl {

namespace {
constexpr float kLifetime = 3.0f;
}

// On creation rather than at Start, so a muted effect listed before its sound never starts it.
void destroy_Particle::Awake() {
    Destroy(gameObject(), kLifetime);
    if (AudioSource* sound = gameObject().getComponent<AudioSource>())
        sound->setEnabled(Settings::GetInt(keys::SOUND) == 0);
}

}  // namespace bl
