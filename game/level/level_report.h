// A level in play as the game reports it to whoever keeps the account of a run (the referee of
// the headless runs and the browser page, the race trace): how the level stands, the brain
// power, the answer panes broken right and wrong, the runners' state, the obstacle sides and
// the level's place in the store. Read-only apart from startAtSlot; everything outside game/
// reads the level through this and never through the behaviours themselves, so a behaviour's
// fields can change without a run's account changing with them.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/math.h"
#include "platform/settings.h"

namespace bl::level_report {

// Decided once the win dialog or the lost level's restart button shows; neither before that.
struct Outcome {
    bool won = false;
    bool lost = false;
    bool decided() const { return won || lost; }
};
Outcome outcome();
// The brain power, rounded; nothing without a level on show.
std::optional<int> brainPower();
// The level's plain payout as the win dialog offers it; nothing without a level on show.
std::optional<int> plainReward();

// The level's place in the store.
int slot(const SettingsStore& store);   // the saved level slot being played
int shown(const SettingsStore& store);  // the level number on screen
int balance(const SettingsStore& store);
// What the rewarded video asked for will pay, as the store holds it before the video ends.
enum class VideoPays { Nothing, FreeDiamonds, DoubleReward, Other };
int videoRequest(const SettingsStore& store);
VideoPays videoPays(int request);

// Puts a store at a level slot (1..10) and shows that level number, as a player who had got
// there would have it.
void startAtSlot(SettingsStore& store, int slot);

// The answer panes of the level on show, counted as they break: a pane is gone once the
// player's runner has been through it.
class AnswerTally {
  public:
    void watch();   // every pane on show now
    void update();  // counts those gone since the last look
    void clear();
    int right() const { return right_; }
    int wrong() const { return wrong_; }

  private:
    std::vector<std::pair<Ref<Component>, bool>> panes_;  // pane, is the answer
    int right_ = 0, wrong_ = 0;
};

// A runner as the race shows it.
struct RunnerState {
    bool dead = false;     // its death animation is on
    bool held = false;     // a red obstacle side it met holds it back
    bool stopped = false;  // stopped for good
    float pace = 0.0f;     // units per second when running
};
class Runner {
  public:
    Runner() = default;
    explicit Runner(GameObject& root);  // the runner behaviour on a runner's root object
    bool present() const { return static_cast<bool>(runner_); }
    RunnerState state() const;  // all false when not present

  private:
    Ref<Component> runner_;
};

// One side of an obstacle group, which a target's hit flips between red and green.
class ObstacleSide {
  public:
    explicit ObstacleSide(Component& system) : system_(&system) {}
    bool present() const { return static_cast<bool>(system_); }
    bool red() const;
    bool shown() const;  // active and enabled
    bool is(const Component* system) const { return system_.get() == system; }

  private:
    Ref<Component> system_;
};
// The obstacle sides on one object, in component order.
std::vector<ObstacleSide> obstacleSidesOn(GameObject& object);
// The targets on one object, each with the sides it flips (either may be null).
struct TargetLinks {
    Vector3 at;
    const Component* first = nullptr;
    const Component* second = nullptr;
};
std::vector<TargetLinks> targetsOn(GameObject& object);

}  // namespace bl::level_report
