/*
 * Lets scene files name the two home behaviours by the strings registered here.
 */
#include "game/home/register_home.h"

#include "game/home/home_screen.h"
#include "game/home/rate_us_share.h"
#include "platform/reflection.h"

namespace bl {

void registerHomeTypes() {
    registerType<HomeScreen>("HomeScreen");
    registerType<RateUS_Share>("RateUS_Share");
}

}  // namespace bl
