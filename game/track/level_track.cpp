#include "game/track/level_track.h"

#include "platform/core/scene.h"

namespace bl {

// Once per scene: hiding and showing the environment again keeps the track it laid out.
void Level_Track::OnEnable() {
    if (laidOut_ || !track) return;
    laidOut_ = Instantiate(*track, transform());
}

}  // namespace bl
