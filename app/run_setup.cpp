/*
 * Wires one run together and takes it apart again. The constructor installs the services, then
 * builds the stage of world, physics and optional scripted input; start sets the scene hooks and
 * loads the first scene. Log output can be diverted meanwhile, and the destructor puts it back.
 */
#include "app/run_setup.h"

#include <utility>

#include "runtime/scene/json_scene_source.h"

namespace bl {

namespace {

// The world seeded and reading the run's scenes before any system joins it.
World& readied(World& world, const RunParts& parts) {
    world.random().seed_(parts.seed);
    world.setSceneSource(&parts.assets);
    parts.assets.install();
    return world;
}

}  // namespace

RunSetup::Stage::Stage(const RunParts& parts) : physics(readied(world, parts)) {
    if (parts.headlessInput) input.emplace(world, &picker);
}

RunSetup::RunSetup(RunParts parts)
    : services(parts.audio, std::move(parts.dataDir), parts.store),
      assets_(parts.assets),
      assetDir_(std::move(parts.assetDir)) {
    // The two strings in parts have been moved out by now; Stage reads just the seed, the assets
    // and headlessInput.
    stage_.emplace(parts);
}

RunSetup::~RunSetup() {
    restoreLog();
}

void RunSetup::sendLogTo(LogSink sink) {
    LogSink before = setLogSink(std::move(sink));
    // Only the first call keeps the old sink, so diverting twice still restores the one from
    // before the run.
    if (!previousLog_) previousLog_ = std::move(before);
}

void RunSetup::restoreLog() {
    if (!previousLog_) return;
    setLogSink(std::move(*previousLog_));
    previousLog_.reset();
}

bool RunSetup::start(SceneHooks hooks, std::string& error) {
    World& w = world();
    w.onSceneLoaded = std::move(hooks.loaded);
    w.onLoadRefused = std::move(hooks.refused);
    std::string fault;
    if (assets_.sceneCount() > 0 && w.loadSceneNow(assets_.sceneName(0), fault)) return true;
    if (!fault.empty())
        error = fault;
    else if (assetDir_.empty())
        error = "the build's scene list is empty";
    else
        error = assetDir_ + ": the build's scene list is empty";
    return false;
}

}  // namespace bl
