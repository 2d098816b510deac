// A world for shooting tests: physics, the scripted pointer with presses picked by the physics
// raycast, and a scene loaded from small JSON files kept for the fixture's life.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "platform/core/scene.h"
#include "runtime/input/physics_picker.h"
#include "runtime/scene/json_scene_source.h"
#include "tests/support/json_scene.h"
#include "tests/support/race_world.h"

namespace bl::test {

struct ShootingWorld : RaceWorld {
    PhysicsPicker picker{physics};
    std::unique_ptr<JsonSceneSource> source;

    ShootingWorld() { input.setPicker(&picker); }
    ~ShootingWorld() {
        input.setPicker(nullptr);
        if (source) source->uninstall();
    }

    // `files` holds scenes/<scene>.json and any prefabs; the build list is added here.
    ::testing::AssertionResult load(const std::string& scene,
                                    std::map<std::string, std::string> files) {
        files["scenes/build.json"] = R"({"scenes": [")" + scene + R"("]})";
        return loadJsonScene(world, std::move(files), scene, source);
    }

    // The component of that type on the first active object of that name, or null.
    template <class T>
    static T* find(const std::string& object) {
        GameObject* o = FindGameObject(object);
        return o ? o->getComponent<T>() : nullptr;
    }
};

}  // namespace bl::test
