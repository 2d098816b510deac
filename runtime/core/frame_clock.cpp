#include "runtime/core/frame_clock.h"

#include <algorithm>

namespace bl {

namespace {
bool capped(const FramePacing& p) {
    return !p.vsync && p.fps > 0;
}
}  // namespace

double FrameClock::waitBefore(double now) const {
    if (!started_ || !capped(pacing_)) return 0.0;
    return std::max(0.0, deadline_ - now);
}

double FrameClock::beginFrame(double now) {
    const double period = capped(pacing_) ? 1.0 / pacing_.fps : 0.0;
    double elapsed = kFixedStepSeconds;
    if (started_) {
        elapsed = std::clamp(now - lastStart_, 0.0, kMaxFrameSeconds);
        // A frame late by more than one period starts the cap's schedule again from now, so a
        // stall is not followed by a burst of frames catching up.
        deadline_ = now - deadline_ > period ? now + period : deadline_ + period;
    } else {
        deadline_ = now + period;
    }
    started_ = true;
    lastStart_ = now;
    return pacing_.fixedStep ? kFixedStepSeconds : elapsed;
}

}  // namespace bl
