/*
 * Registers TEST_Dist and Rank_Manager, each under its own class name, in a single call.
 */
#include "game/route/register_route.h"

#include "game/route/rank_manager.h"
#include "game/route/test_dist.h"
#include "platform/reflection.h"

namespace bl {

void registerRouteTypes() {
    registerType<TEST_Dist>("TEST_Dist");
    registerType<Rank_Manager>("Rank_Manager");
}

}  // namespace bl
