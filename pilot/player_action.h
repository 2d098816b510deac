// What a player does to the game: pointer and key input, and presses of on-screen buttons.
// The autopilot produces these; a front end carries them out, and a replay stores them by frame.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/input/input_events.h"
#include "runtime/input/scripted/scripted_input.h"

namespace bl {

class World;
class ScriptedInput;

struct PlayerAction {
    enum class Kind : std::uint8_t { Input, Click };
    Kind kind = Kind::Input;
    InputEvent event;                // Input
    std::uint32_t samplesAhead = 0;  // Input: delivered this many input samples after the next
    std::string button;              // Click: the button's object path from its root

    static PlayerAction input(InputEvent e, std::uint32_t ahead = 0) {
        PlayerAction a;
        a.event = e;
        a.samplesAhead = ahead;
        return a;
    }
    static PlayerAction click(std::string path) {
        PlayerAction a;
        a.kind = Kind::Click;
        a.button = std::move(path);
        return a;
    }
    bool operator==(const PlayerAction&) const = default;
};

// An input backend for a front end with input of its own (a window): it hands on the front
// end's events, then those the autopilot queued, so the autopilot's swipes reach the game the
// same way a hand's would. Install it as the input system's backend and give `script` to
// performAction.
class AutopilotInput final : public InputBackend {
  public:
    explicit AutopilotInput(InputBackend* frontEnd = nullptr) : frontEnd_(frontEnd) {}
    void poll(std::vector<InputEvent>& out) override {
        if (frontEnd_) frontEnd_->poll(out);
        script.poll(out);
    }
    ScriptedInput script;

  private:
    InputBackend* frontEnd_;
};

// Carries out one action between two frames: input is queued on `input` for the next samples;
// a click presses the active, interactable button at that path. False, with `error` set (one
// line), when a click finds no such button.
bool performAction(World& world, ScriptedInput& input, const PlayerAction& action,
                   std::string& error);

}  // namespace bl
