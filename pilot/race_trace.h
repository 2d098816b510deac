// The race as a referee sees it, one line per event with the game time and the runner: lane
// changes, holds at a red obstacle and the moves on, throws, target hits (whose ball, whose
// side), deaths and revivals, and the finish line and multiplier zones crossed. It reads the
// world and the game's level report once a frame (it is the referee, not the player): where
// the runners stand, whether each is held, dead or stopped, which obstacle sides are red.
// Without an output it only keeps the race clock, so every level line can say when each runner
// crossed the line.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "game/level/level_report.h"
#include "platform/core/game_object.h"
#include "platform/rendering.h"

namespace bl {

class World;

// The runners of the scene: the root objects tagged as either runner, in scene order.
std::vector<Ref<Transform>> findRunners(World& world);

class RaceTrace {
  public:
    explicit RaceTrace(std::ostream* out) : out_(out) {}
    void sceneLoaded(World& world, const std::string& scene, double now);
    void frame(World& world, double now);

    // Seconds from the start of the race (the first frame a runner moved) to each runner's
    // crossing of the finish line; empty when it has not crossed (or no race is on). The first
    // crossing stops the other runner for good where it stands; its time is then when it would
    // have crossed running on at its own speed from where it stood (if it stood held: had the
    // hold let it go at once), or empty when it had stopped before.
    std::optional<double> playerFinish() const { return finish(true); }
    std::optional<double> opponentFinish() const { return finish(false); }

  private:
    struct Runner {
        bool player = false;
        std::string who;
        Ref<Transform> at;
        level_report::Runner runner;
        int lane = 0;
        float startZ = 0.0f;
        bool held = false;
        bool dead = false;
        std::vector<bool> crossed;
        std::optional<double> finish;
        bool stoppedBefore = false;  // stopped for good as of the frame before
    };
    struct Mark {
        std::string what;
        float z = 0.0f;
        Ref<GameObject> object;  // marks of levels not on show are passed over
        bool finish = false;
    };
    struct System {
        level_report::ObstacleSide system;
        std::vector<Vector3> targets;  // where they stood: a one-hit target is gone after its hit
        float z = 0.0f;
        std::string name;
        bool red = false;
    };
    void line(double now, const std::string& who, const std::string& what);
    std::optional<double> finish(bool player) const;
    std::string hitBy(World& world, const System& s) const;
    void crossed(Runner& winner, float finishZ, double now);
    void crossFinish(Runner& r, float z, double now);
    static float reach(const Mark& m);

    std::ostream* out_;
    bool active_ = false;
    std::optional<double> raceStart_;
    std::vector<Runner> runners_;
    std::vector<Mark> marks_;  // finish line and zones, by z
    std::vector<System> systems_;
    std::vector<Ref<GameObject>> balls_;
};

}  // namespace bl
