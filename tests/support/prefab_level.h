// A level laid out from the templates the game ships: the real catalogue and prefab files read
// from the asset folder, next to a test's own scene, loaded into a world with physics and the
// scripted pointer installed. Objects are found by name, one of each name per level.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "platform/core/scene.h"
#include "runtime/scene/json_scene_source.h"
#include "tests/support/json_scene.h"
#include "tests/support/race_world.h"

namespace bl::test {

inline std::string readWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// catalogue.json and every prefabs/*.json of the shipped assets, as relative path -> text.
inline std::map<std::string, std::string> shippedPrefabFiles() {
    namespace fs = std::filesystem;
    const fs::path dir = BRAINLANE_ASSET_DIR;
    std::map<std::string, std::string> files;
    files["catalogue.json"] = readWholeFile(dir / "catalogue.json");
    for (const auto& entry : fs::directory_iterator(dir / "prefabs"))
        if (entry.path().extension() == ".json")
            files["prefabs/" + entry.path().filename().string()] = readWholeFile(entry.path());
    return files;
}

struct PrefabLevel {
    RaceWorld g;
    std::unique_ptr<JsonSceneSource> source;

    // The shipped assets as they are; `scene` is loaded by name.
    explicit PrefabLevel(const std::string& scene) {
        SceneSourceOpenResult opened = JsonSceneSource::open(BRAINLANE_ASSET_DIR);
        start(std::move(opened), scene);
    }
    // A scene of the test's own, among the shipped prefabs.
    PrefabLevel(const std::string& scene, const std::string& sceneText) {
        std::map<std::string, std::string> files = shippedPrefabFiles();
        files["scenes/build.json"] = R"({"scenes": [")" + scene + R"("]})";
        files["scenes/" + scene + ".json"] = sceneText;
        start(JsonSceneSource::fromFiles(std::move(files)), scene);
    }
    ~PrefabLevel() {
        // The objects hold catalogue assets: they go before the source does.
        for (const auto& o : g.world.objects()) Destroy(*o);
        g.frames(1);
        if (source) source->uninstall();
    }
    PrefabLevel(const PrefabLevel&) = delete;
    PrefabLevel& operator=(const PrefabLevel&) = delete;

    bool loaded() const { return loaded_; }

    GameObject& named(const std::string& name) {
        for (const auto& o : g.world.objects())
            if (o->name == name) return *o;
        ADD_FAILURE() << "no object named " << name;
        return *g.world.objects().front();
    }
    // A direct or deeper child by its '/'-separated path under `root`.
    GameObject& under(const std::string& root, const std::string& path) {
        Transform* t = named(root).transform().find(path);
        if (!t) {
            ADD_FAILURE() << "no object " << root << "/" << path;
            return named(root);
        }
        return t->gameObject();
    }
    template <class T>
    T& get(const std::string& name) {
        T* c = named(name).getComponent<T>();
        if (!c) ADD_FAILURE() << name << " has no such component";
        return *c;
    }

    // Steps frames until `done` holds, at most `limitSeconds` of game time; whether it held.
    template <class Done>
    bool runUntil(Done done, float limitSeconds) {
        for (int i = 0; i < static_cast<int>(limitSeconds * 60.0f) && !done(); ++i) g.frames(1);
        return done();
    }

  private:
    void start(SceneSourceOpenResult opened, const std::string& scene) {
        if (const auto loaded = loadJsonScene(g.world, std::move(opened), scene, source); !loaded) {
            ADD_FAILURE() << loaded.message();
            return;
        }
        g.frames(1);
        loaded_ = true;
    }
    bool loaded_ = false;
};

}  // namespace bl::test
