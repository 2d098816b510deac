/*
 * Pairs each listed component class with a string name spelled like the class, one registerType
 * call apiece, then leaves the physics types to registerPhysicsTypes.
 */
#include "runtime/services/runtime_types.h"

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/haptics.h"
#include "platform/rendering.h"
#include "platform/ui.h"
#include "runtime/physics/physics_types.h"
#include "runtime/services/ad_network_settings.h"

namespace bl {

void registerRuntimeTypes() {
    // The name is a literal of its own, so renaming a class does not change it. A class added here
    // needs its header included above, because the template argument must be a declared type.
    registerType<MeshRenderer>("MeshRenderer");
    registerType<SceneryTheme>("SceneryTheme");
    registerType<ParticleSystem>("ParticleSystem");
    registerType<AudioSource>("AudioSource");
    registerType<Text>("Text");
    registerType<TextMesh>("TextMesh");
    registerType<Image>("Image");
    registerType<RawImage>("RawImage");
    registerType<Button>("Button");
    registerType<Slider>("Slider");
    registerType<ScreenRect>("ScreenRect");
    registerType<FlyTo>("FlyTo");
    registerType<Animation>("Animation");
    registerType<Animator>("Animator");
    registerType<HapticManager>("HapticManager");
    registerType<Camera>("Camera");
    registerType<AdNetwork>("AdNetwork");
    registerPhysicsTypes();
}

}  // namespace bl
