/*
 * Makes the gate, meter and zone behaviours known to the reflection registry, each under a text
 * name equal to its class name.
 */
#include "game/arithmetic/register_gates.h"

#include "game/arithmetic/meter_reward_manager.h"
#include "game/arithmetic/win_math_q.h"
#include "game/arithmetic/win_reward_check.h"
#include "platform/reflection.h"

namespace bl {

void registerGatesTypes() {
    registerType<Win_Math_Q>("Win_Math_Q");
    registerType<Meter_Reward_Manager>("Meter_Reward_Manager");
    registerType<Meter_Band>("Meter_Band");
    registerType<Win_Reward_Check>("Win_Reward_Check");
}

}  // namespace bl
