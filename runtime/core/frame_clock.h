// How long each window frame lasts, in wall time and in game time.
//
// Frames are paced so an idle screen does not spin a core: by the display's vsync where the
// driver has it, otherwise by a cap of `fps` frames a second (0: no cap, as fast as the machine
// draws). With `fixedStep` every frame advances the game by exactly 1/60 s whatever the wall
// clock did, so a picture after N frames shows the same moment on any machine; otherwise a
// frame advances by the wall time since the last one, at most `kMaxFrameSeconds`.
#pragma once

namespace bl {

struct FramePacing {
    bool fixedStep = false;
    int fps = 60;
    bool vsync = false;  // the swap itself waits for the display
};

class FrameClock {
  public:
    static constexpr double kFixedStepSeconds = 1.0 / 60.0;
    static constexpr double kMaxFrameSeconds = 0.1;

    explicit FrameClock(FramePacing pacing) : pacing_(pacing) {}

    // Seconds to wait at wall time `now` before the next frame may begin; 0 when it may now.
    double waitBefore(double now) const;
    // Starts a frame at wall time `now` (seconds on any steady clock) and returns the game
    // time it advances.
    double beginFrame(double now);

  private:
    FramePacing pacing_;
    bool started_ = false;
    double lastStart_ = 0.0;
    double deadline_ = 0.0;  // the earliest start of the next frame under the cap
};

}  // namespace bl
