// The game's scenes and prefabs as JSON files under one asset folder (see docs/scene-format.md):
//   catalogue.json        textures, materials, audio clips
//   scenes/build.json     {"scenes": [...]}: the build's scene list, index 0 first
//   scenes/<Name>.json    one scene
//   prefabs/<Name>.json   one named template
// A scene is read, resolved and validated completely in prepare(); a refused file builds
// nothing; an accepted scene's plan is kept, so loading it again builds without reading it.
// Prefabs are read the first time something names them and kept for the source's life.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/world.h"
#include "runtime/scene/asset_catalogue.h"
#include "runtime/scene/prefab.h"
#include "runtime/scene/strict_json.h"

namespace bl {

class JsonSceneSource;
class Component;
struct TypeInfo;

struct SceneSourceOpenResult {
    std::unique_ptr<JsonSceneSource> source;
    std::string error;  // one line when `source` is null
};

class JsonSceneSource final : public SceneSource {
  public:
    // Reads the catalogue and the build list; refuses a folder without a sound build list.
    static SceneSourceOpenResult open(const std::filesystem::path& assetDir);
    // The same from memory: relative path ("scenes/build.json", "prefabs/Coin.json") -> text.
    // A missing "catalogue.json" reads as an empty catalogue.
    static SceneSourceOpenResult fromFiles(std::map<std::string, std::string> files);

    ~JsonSceneSource() override;
    JsonSceneSource(const JsonSceneSource&) = delete;
    JsonSceneSource& operator=(const JsonSceneSource&) = delete;

    int sceneCount() const override { return static_cast<int>(scenes_.size()); }
    std::string sceneName(int buildIndex) const override;
    int buildIndexOf(const std::string& name) const override;
    std::unique_ptr<PreparedScene> prepare(const std::string& name, std::string& error) override;

    // The sound prefab of that name; null with `error` set when it is absent or refused.
    const Prefab* prefab(std::string_view name, std::string& error);
    bool hasPrefab(std::string_view name) const { return prefabs_.find(name) != prefabs_.end(); }
    std::vector<std::string> prefabNames() const;

    // Prepares every scene of the build list and every prefab; every fault line, in order,
    // each once. Empty when everything is sound.
    std::vector<std::string> checkAll();

    // Makes Resources::Load find this source's prefabs (and, with a world, makes this the
    // world's scene source). uninstall() undoes the first; destroying the source does too.
    void install();
    void install(World& world);
    void uninstall();
    static JsonSceneSource* installed();

    const AssetCatalogue& catalogue() const { return *catalogue_; }

  private:
    friend class SourceContext;
    JsonSceneSource() = default;
    static SceneSourceOpenResult finishOpen(std::unique_ptr<JsonSceneSource> source);

    // The document at a relative path, or nothing with `error` set.
    std::optional<scene::Json> readDocument(const std::string& relative, std::string& error) const;
    bool documentExists(const std::string& relative) const;

    struct PrefabEntry {
        enum class State { Unread, Reading, Ready, Refused };
        std::unique_ptr<Prefab> prefab;
        State state = State::Unread;
        std::string error;
        std::vector<std::string> namedPrefabs;  // prefabs its fields name
        int depth = 0;        // instance nesting: 1 for a prefab that includes none
        std::string deepest;  // the include its depth comes through, and that chain's end
        std::string leaf;
    };
    struct LoadFrame;
    // Reads the prefab and, first, everything it includes, without recursing: a long chain of
    // includes must not run the stack out. Prefabs that fields merely name are read after.
    PrefabEntry& load(PrefabEntry& entry);
    void finishLoad(LoadFrame& frame);
    // A prefab refused after others that name it were accepted takes them down too.
    void propagateRefusals();
    const Component& prototype(const TypeInfo& type);

    std::filesystem::path dir_;
    bool inMemory_ = false;
    std::map<std::string, std::string> files_;
    std::unique_ptr<AssetCatalogue> catalogue_;
    std::vector<std::string> scenes_;
    std::map<std::string, PrefabEntry, std::less<>> prefabs_;
    std::map<std::string, std::shared_ptr<const scene::ScenePlan>, std::less<>> preparedScenes_;
    std::vector<std::string> readingStack_;  // prefabs being read, outermost first
    std::vector<std::string> pendingLoads_;  // named by fields of prefabs read meanwhile
    int loading_ = 0;
    bool draining_ = false;
    std::map<const TypeInfo*, std::unique_ptr<Component>> prototypes_;
};

}  // namespace bl
