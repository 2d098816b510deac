#include "game/track/register_track.h"

#include "game/track/opponent_pace.h"
#include "platform/reflection.h"

namespace bl {

void registerTrackTypes() { registerType<Opponent_Pace>("Opponent_Pace"); }

}  // namespace bl
