// Saving stopping and working again, for a front end that shows the player more than stderr.
// The Settings facade reports each change once, in the frame it happens, however many frames
// keep failing in between.
#pragma once

#include <functional>

namespace bl {

enum class SaveStatus {
    Stopped,  // a commit failed; the writes wait in memory
    Resumed,  // a commit worked again after failing
};

using SaveStatusListener = std::function<void(SaveStatus)>;

// Main thread only. Replaces the listener before it; an empty one stops the calls.
void setSaveStatusListener(SaveStatusListener listener);

}  // namespace bl
