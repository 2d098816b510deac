// The autopilot: a player for headless runs, replays and the window's demo mode. It looks at
// the world as a player would (see SceneView) after each frame and answers with player
// actions (swipes, taps, button presses), which the front end carries out before the next
// frame. It never reads or writes a game behaviour, so what it achieves the game allows.
//
//   skilled  answers every question right, keeps out of spikes, shoots the targets of red
//            obstacles ahead, picks the finish gates with the best result, collects the plain
//            reward (the video bonus when asked), says No to the rate prompt, never shops;
//   casual   sees what the skilled one sees but plays with a person's hands (CasualStyle): it
//            reacts a few hundred milliseconds late, now and then picks a wrong pane, fires
//            before the aim marker is on the board, or swipes later still;
//   random   seeded random swipes, taps and button presses (never the quit confirmation);
//   idle     presses Play, then nothing; after a lost level it presses Restart.
//
// Use from a front end:
//   Autopilot pilot({AutopilotKind::Skilled, seed});
//   AutopilotInput input(&windowBackend);      // or a ScriptedInput alone, headless
//   inputSystem.setBackend(&input);
//   each frame: world.step(dt); actions.clear(); pilot.decide(world, actions);
//               for (a : actions) performAction(world, input.script, a, error);
// and call pilot.sceneChanged() from the world's onSceneLoaded. The autopilot keeps its own
// clock in frames, so the window's frame time changes its pace, not what it can see.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pilot/gate_planner.h"
#include "pilot/player_action.h"
#include "pilot/scene_view.h"

namespace bl {

enum class AutopilotKind : std::uint8_t { Skilled, Random, Idle, Casual };

// How the casual autopilot falls short of the skilled one; every draw comes from its seed.
struct CasualStyle {
    float reactionMinSeconds = 0.3f;  // from seeing what to do to the swipe or the tap
    float reactionMaxSeconds = 0.55f;
    float wrongPaneChance = 0.12f;  // a door set answered with a wrong pane
    float earlyShotChance = 0.4f;   // each look at a target in sight: fire before it is lined up
    float lateSwipeChance = 0.15f;  // a swipe that comes later still
    float lateSwipeSeconds = 0.35f;
    std::uint64_t pressAfterFrames = 45;  // a button on screen this long before it is pressed
};

std::optional<AutopilotKind> autopilotKindNamed(std::string_view name);  // "skilled", ...
const char* autopilotKindName(AutopilotKind kind);

struct AutopilotSettings {
    AutopilotKind kind = AutopilotKind::Skilled;
    std::uint64_t seed = 1;
    bool videoBonus = false;  // skilled: collect through the rewarded video
    // Headless: nothing but this player looks at the aim marker, so its path need be cast
    // only when the player may look. A window shows the marker and keeps it true to the step.
    bool onlyReader = false;
};

class Autopilot {
  public:
    explicit Autopilot(AutopilotSettings settings);

    // Looks at the world after a frame and appends what to do before the next one.
    void decide(World& world, std::vector<PlayerAction>& out);
    // A new scene was built: look it over before deciding again.
    void sceneChanged() { view_.reset(); }

    const AutopilotSettings& settings() const { return settings_; }

  private:
    struct ViewSlot {
        SceneView view;
        bool valid = false;
        void reset() { valid = false; }
    };

    void skilled(World& world, std::vector<PlayerAction>& out);
    void random(World& world, std::vector<PlayerAction>& out);
    void idle(World& world, std::vector<PlayerAction>& out);
    void casual(World& world, std::vector<PlayerAction>& out);
    std::uint64_t reactionFrames();
    bool chance(float p);
    bool mistaken(float rowZ);
    bool screens(std::vector<PlayerAction>& out);
    bool pressWhenSettled(std::string_view name, std::vector<PlayerAction>& out,
                          std::uint64_t after = 20);
    void steer(World& world, std::vector<PlayerAction>& out);
    void shoot(std::vector<PlayerAction>& out);
    float nearestRedAhead(float z) const;  // z of the nearest red part in the player's lanes
    bool redBeside(const SceneView::Target& t) const;
    // Whether the aim line could put its marker on a board worth a shot.
    bool aimMayLineUp(const TrajectoryPredictor& aim);
    std::vector<TrajectoryPredictor::Box> aimBoxes_;  // kept, so the look takes no heap
    int wantedLane(float x, float z);
    // What a lane costs or earns at a point ahead.
    struct Event {
        float z;
        std::array<float, 3> score{};
    };
    // The lane planner's working lists, kept so that planning takes nothing from the heap.
    std::vector<Event> events_, spots_;
    std::vector<GateRow> gateRows_;
    // A label's text read as a value, read again only when the text is not what it was: the
    // planner looks at the same few labels every few frames and their texts rarely change.
    template <typename T>
    struct Reading {
        std::string text;
        T value{};
        bool known = false;
        template <typename Read>
        const T& of(const std::string& now, Read read) {
            if (!known || text != now) {
                text = now;
                value = read(now);
                known = true;
            }
            return value;
        }
    };
    Reading<std::optional<double>> questionRead_, brainRead_;
    std::vector<Reading<std::optional<double>>> paneReads_;  // by index into the view's panes
    std::vector<Reading<GateOption>> gateReads_;             // by index into the view's gates
    void swipe(int direction, std::vector<PlayerAction>& out);
    std::uint64_t draw();

    AutopilotSettings settings_;
    ViewSlot view_;
    std::uint64_t frame_ = 0;
    std::uint64_t rng_;
    // Buttons seen on screen, with the frame they came on, so presses wait a moment as a
    // player's would.
    struct OnScreen {
        std::string name;
        std::uint64_t since = 0;
        bool pressed = false;  // once per time it comes on screen
    };
    std::vector<OnScreen> onScreenSince_;
    std::uint64_t nextRandomAt_ = 0;
    std::uint64_t lastSwipe_ = 0;
    std::uint64_t lastShot_ = 0;
    std::uint64_t lastClick_ = 0;
    bool videoAsked_ = false;
    int lane_ = 0;  // where the runner is headed
    bool laneKnown_ = false;
    bool raceStarted_ = false;
    bool centred_ = false;
    std::optional<float> startZ_;
    float lastZ_ = 0.0f;
    float speed_ = 4.0f;  // units per second, measured
    // Casual: what it has decided to do and the frame its hands get there.
    struct Pending {
        int swipe = 0;  // -1, +1, or 0 for none
        std::uint64_t swipeAt = 0;
        bool shot = false;
        std::uint64_t shotAt = 0;
    };
    Pending pending_;
    CasualStyle style_;
    std::map<long, bool> mistakes_;  // door set (by z, in tenths) -> answered wrong
};

}  // namespace bl
