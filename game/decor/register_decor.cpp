/*
 * Registers the decoration behaviours with the reflection system, each under a text name.
 */
#include "game/decor/register_decor.h"

#include "game/decor/collider_off.h"
#include "game/decor/destroy_particle.h"
#include "game/decor/fly_object.h"
#include "game/decor/look_at_target.h"
#include "game/decor/sky_obj_move.h"
#include "game/decor/spinners.h"
#include "platform/reflection.h"

namespace bl {

void registerDecorTypes() {
    // The compiler does not tie the string to the class, so renaming a class leaves its registered
    // name unchanged. Letter case differs between entries, as in collider_off and Fly_Object.
    registerType<Rotate_OBJ_X>("Rotate_OBJ_X");
    registerType<Rotate_OBJ_Y>("Rotate_OBJ_Y");
    registerType<Rotate_OBJ_Z>("Rotate_OBJ_Z");
    registerType<SkyObj_Move>("SkyObj_Move");
    registerType<Fly_Object>("Fly_Object");
    registerType<LookAtTarget>("LookAtTarget");
    registerType<collider_off>("collider_off");
    registerType<destroy_Particle>("destroy_Particle");
}

}  // namespace bl
