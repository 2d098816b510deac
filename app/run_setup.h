// One run of the game, set up the same way by every front end (`sim`, the level runs, `play`,
// the browser page): the phone's services stood in for, a world seeded and reading the asset
// folder's scenes, physics with its pointer picker, scripted input for a headless run (a window
// brings its own), the game's log lines sent where the command wants them, and the first scene
// of the build list loaded with the command's scene hooks in place. What a command does when a
// scene loads or is refused is its own; how it is wired, and the line for an empty scene list,
// are here once.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/run_services.h"
#include "runtime/core/log.h"
#include "runtime/core/world.h"
#include "runtime/input/physics_picker.h"
#include "runtime/input/scripted/headless_input.h"
#include "runtime/physics/physics_world.h"

namespace bl {

class AudioBackend;
class JsonSceneSource;
class SettingsStore;

struct RunParts {
    JsonSceneSource& assets;
    AudioBackend& audio;
    std::string dataDir;  // the folder the game is told is its own
    SettingsStore& store;
    std::uint64_t seed = 1;
    // The folder the line for an empty scene list names; empty names none.
    std::string assetDir{};
    // Off for the window front end, which brings its own pointer, keys and touch.
    bool headlessInput = true;
};

struct SceneHooks {
    std::function<void(const std::string& scene)> loaded;
    std::function<void(const std::string& error)> refused;
};

class RunSetup {
  public:
    explicit RunSetup(RunParts parts);
    // Sends the log lines back where they went before, then lets go of the world and the
    // services, in that order, so nothing points at a dead backend after the run.
    ~RunSetup();
    RunSetup(const RunSetup&) = delete;
    RunSetup& operator=(const RunSetup&) = delete;

    // Installed for the length of the run; a front end may put its own over some of them.
    StandInServices services;

    // Until endWorld(); after it, and script() on a run with its own input, throw.
    World& world() { return stage_.value().world; }
    PhysicsPicker& picker() { return stage_.value().picker; }
    // The scripted hands of a headless run (the autopilot's and a replay's).
    ScriptedInput& script() { return stage_.value().input.value().script; }

    // The game's log lines go to `sink` until restoreLog() or the end of the set-up.
    void sendLogTo(LogSink sink);
    void restoreLog();

    // Wires the command's hooks and loads the first scene of the build list. False with one
    // line in `error` when that scene is refused or the list is empty ("<assets>: the build's
    // scene list is empty"); the hooks stay wired either way.
    bool start(SceneHooks hooks, std::string& error);

    // Ends the world (its objects' last calls included) before the run closes the rest, for a
    // front end that reports or saves after the world has gone. Systems a front end added to
    // the world must have left it first.
    void endWorld() { stage_.reset(); }

  private:
    struct Stage {
        explicit Stage(const RunParts& parts);
        World world;
        PhysicsWorld physics;
        PhysicsPicker picker{physics};
        std::optional<HeadlessInput> input;
    };

    JsonSceneSource& assets_;
    std::string assetDir_;
    std::optional<Stage> stage_;
    std::optional<LogSink> previousLog_;
};

}  // namespace bl
