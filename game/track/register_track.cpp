/*
 * Registers Opponent_Pace and Level_Track with reflection, each under its own class name as a
 * string.
 */
#include "game/track/register_track.h"

#include "game/track/level_track.h"
#include "game/track/opponent_pace.h"
#include "platform/reflection.h"

namespace bl {

void registerTrackTypes() {
    registerType<Opponent_Pace>("Opponent_Pace");
    registerType<Level_Track>("Level_Track");
}

}  // namespace bl
