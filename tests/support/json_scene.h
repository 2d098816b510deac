// A test's own scene files: opened, installed in the world and the named scene built at once.
// `source` is set whenever the files opened, so it outlives the world's use of them even when
// the scene itself was then refused.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "runtime/core/world.h"
#include "runtime/scene/json_scene_source.h"

namespace bl::test {

inline ::testing::AssertionResult loadJsonScene(World& world, SceneSourceOpenResult opened,
                                                const std::string& scene,
                                                std::unique_ptr<JsonSceneSource>& source) {
    if (!opened.source) return ::testing::AssertionFailure() << opened.error;
    source = std::move(opened.source);
    source->install(world);
    std::string error;
    if (!world.loadSceneNow(scene, error)) return ::testing::AssertionFailure() << error;
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult loadJsonScene(World& world,
                                                std::map<std::string, std::string> files,
                                                const std::string& scene,
                                                std::unique_ptr<JsonSceneSource>& source) {
    return loadJsonScene(world, JsonSceneSource::fromFiles(std::move(files)), scene, source);
}

}  // namespace bl::test
