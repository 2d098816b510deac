// The input backend that tests, replays and the headless autopilot drive. Events are queued
// for a sample point counted from the next one; each takes effect there, never inside the
// frame that queued it, so a run is the same however the driver interleaves with the frame.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "runtime/input/input_events.h"

namespace bl {

class ScriptedInput final : public InputBackend {
  public:
    // Each returns false, with one line in the log and in lastError(), and queues nothing
    // when an argument is bad (a position that is not finite, a button outside 0..2, no key,
    // fewer than one frame).
    bool pointerDown(Vector2 pixel, int button = 0);
    bool pointerMove(Vector2 pixel);
    bool pointerUp(Vector2 pixel, int button = 0);
    // Down and up at one point in the same sample: a tap too quick to last a frame.
    bool tap(Vector2 pixel);
    bool keyDown(KeyCode key);
    bool keyUp(KeyCode key);
    // Down at the next sample and up `frames` samples later: held for that many frames.
    bool pressKey(KeyCode key, int frames = 1);
    // Primary button down at `pixel` at the next sample and up there `frames` samples later.
    bool hold(Vector2 pixel, int frames);
    // Primary button down at `from` at the next sample, then one move per sample in equal
    // steps, reaching `to` at the `frames`-th sample after the press, where it is released.
    bool drag(Vector2 from, Vector2 to, int frames);

    // Queues an event `samplesAhead` sample points after the next one (0: the next).
    void queue(InputEvent e, std::size_t samplesAhead = 0);
    // Nothing left to deliver.
    bool idle() const { return pending_.empty(); }
    const std::string& lastError() const { return lastError_; }

    void poll(std::vector<InputEvent>& out) override;

  private:
    bool fail(std::string line);
    bool checkPixel(const char* fn, Vector2 p);
    bool checkButton(const char* fn, int button);
    bool checkKey(const char* fn, KeyCode key);
    bool checkFrames(const char* fn, int frames);

    // Keyed by the sample point that delivers them; equal keys keep the order they were
    // queued in. A sparse map, so a long hold costs two entries, not one per frame.
    std::multimap<std::uint64_t, InputEvent> pending_;
    std::uint64_t polls_ = 0;
    std::string lastError_;
};

}  // namespace bl
