// The race as a spectator sees it, one line per event with the game time and the runner:
// lane changes, holds at a red obstacle and the moves on, throws, target hits, obstacle flips,
// deaths, and the finish line and multiplier zones crossed. Read from what is on screen
// (transforms, looks, clips), once a frame while tracing is asked for.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/rendering.h"

namespace bl {

class World;
class Animation;

class RaceTrace {
public:
    explicit RaceTrace(std::ostream& out) : out_(out) {}
    void sceneLoaded(World& world, const std::string& scene, double now);
    void frame(World& world, double now);

private:
    struct Runner {
        std::string who;
        Ref<Transform> at;
        Ref<Animation> skin;
        int lane = 0;
        float lastZ = 0.0f;
        double stillSince = -1.0;
        bool held = false;
        bool dead = false;
        std::vector<bool> crossed;
    };
    struct Mark {
        std::string what;
        float z = 0.0f;
        Ref<GameObject> object;  // marks of levels not on show are passed over
    };
    struct Target {
        Ref<Transform> at;
        float z = 0.0f;
        bool shown = false;
    };
    struct Part {
        Ref<Renderer> look;
        bool red = false;
        float z = 0.0f;
    };
    void line(double now, const std::string& who, const std::string& what);

    std::ostream& out_;
    bool active_ = false;
    std::vector<Runner> runners_;
    std::vector<Mark> marks_;  // finish line and zones, by z
    std::vector<Part> parts_;
    std::vector<Target> targets_;
    std::vector<Ref<GameObject>> balls_;
};

}  // namespace bl
