// Design note. A level file is a prefab named Level_NN whose direct children that are prefab
// instances are the track's pieces, in order along +z. The pieces are handed to the game's
// rules as a built copy of the level (its children are built in file order, so child i is the
// file's /children/i), which follows every prefab change without a table to keep in step.
// This file reads the files; what makes a level sound is the game's (content_rules).
#include "app/level_check.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>

#include "game/track/content_rules.h"
#include "platform/core/scene.h"
#include "runtime/core/world.h"
#include "runtime/scene/json_scene_source.h"

namespace bl {

namespace {

using Json = nlohmann::json;

std::string readText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Does not throw: a missing file reads as empty text, and bad text parses to a discarded value.
// Callers notice either by is_object() being false.
Json readJson(const std::filesystem::path& p) {
    return Json::parse(readText(p), nullptr, false);
}

// The pieces of a level file: its direct children that are prefab instances, in file order,
// each with its built copy.
void checkLevelFile(const std::string& name, const std::string& assetDir,
                    std::vector<std::string>& faults) {
    const std::string file = "prefabs/" + name + ".json";
    const Json doc = readJson(std::filesystem::path(assetDir) / file);
    const Prefab* prefab = Resources::Load(name);
    if (!prefab || !doc.is_object()) return;  // the loader reports those
    GameObject& built = Instantiate(*prefab);
    const Json& children = doc.contains("children") ? doc["children"] : Json::array();
    std::vector<content_rules::LevelPiece> pieces;
    for (std::size_t i = 0; i < children.size() && i < built.transform().childCount(); ++i) {
        const Json& child = children[i];
        if (!child.is_object() || !child.contains("prefab") || !child["prefab"].is_string())
            continue;
        pieces.push_back(
            {i, child["prefab"].get<std::string>(), &built.transform().child(i).gameObject()});
    }
    for (std::string& f : content_rules::levelFileFaults(file, pieces))
        faults.push_back(std::move(f));
    Destroy(built);
}

// --- bindings whose target goes away -----------------------------------------------------
struct Files {
    std::string dir;
    std::map<std::string, Json> prefabs;
    const Json& prefab(const std::string& name) {
        auto it = prefabs.find(name);
        if (it == prefabs.end())
            it = prefabs
                     .emplace(name,
                              readJson(std::filesystem::path(dir) / ("prefabs/" + name + ".json")))
                     .first;
        return it->second;
    }
};

// The component types an object of a file carries, its prefab's included.
void typesOf(const Json& object, Files& files, std::set<std::string>& out, int depth = 0) {
    if (depth > 16 || !object.is_object()) return;
    if (object.contains("prefab") && object["prefab"].is_string())
        typesOf(files.prefab(object["prefab"].get<std::string>()), files, out, depth + 1);
    if (object.contains("components") && object["components"].is_array())
        for (const Json& c : object["components"])
            if (c.is_object() && c.contains("type") && c["type"].is_string())
                out.insert(c["type"].get<std::string>());
}

// Objects of a document by id ("a" or "a/b" into a prefab instance).
const Json* byId(const Json& objects, const std::string& id, Files& files, int depth = 0) {
    if (depth > 16 || !objects.is_array()) return nullptr;
    const std::size_t slash = id.find('/');
    const std::string head = id.substr(0, slash);
    for (const Json& o : objects) {
        if (!o.is_object()) continue;
        if (o.contains("id") && o["id"] == head) {
            if (slash == std::string::npos) return &o;
            if (!o.contains("prefab") || !o["prefab"].is_string()) return nullptr;
            const Json& root = files.prefab(o["prefab"].get<std::string>());
            const std::string rest = id.substr(slash + 1);
            if (root.is_object() && root.contains("id") && root["id"] == rest) return &root;
            return byId(root.contains("children") ? root["children"] : Json::array(), rest, files,
                        depth + 1);
        }
        if (o.contains("children"))
            if (const Json* found = byId(o["children"], id, files, depth)) return found;
    }
    return nullptr;
}

// Collects types over a whole object tree; the set makes repeated types harmless.
void anyOfType(const Json& objects, Files& files, std::set<std::string>& out) {
    if (!objects.is_array()) return;
    for (const Json& o : objects) {
        typesOf(o, files, out);
        if (o.is_object() && o.contains("children")) anyOfType(o["children"], files, out);
    }
}

void bindingsIn(const Json& objects, const std::string& pointer, const Json& sceneObjects,
                Files& files, const std::set<std::string>& keptEarlier, const std::string& file,
                std::vector<std::string>& faults) {
    if (!objects.is_array()) return;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const Json& o = objects[i];
        const std::string at = pointer + "/" + std::to_string(i);
        if (!o.is_object()) continue;
        if (o.contains("components") && o["components"].is_array()) {
            const Json& comps = o["components"];
            for (std::size_t c = 0; c < comps.size(); ++c) {
                if (!comps[c].is_object()) continue;
                for (const auto& [key, value] : comps[c].items()) {
                    if (!value.is_array()) continue;
                    for (std::size_t b = 0; b < value.size(); ++b) {
                        const Json& bind = value[b];
                        if (!bind.is_object() || !bind.contains("target") ||
                            !bind.contains("component") || !bind["target"].is_string() ||
                            !bind["component"].is_string())
                            continue;
                        const std::string type = bind["component"].get<std::string>();
                        if (!content_rules::keepsFirstCopy(type) || !keptEarlier.count(type))
                            continue;
                        const std::string target = bind["target"].get<std::string>();
                        if (!byId(sceneObjects, target, files)) continue;
                        faults.push_back(file + ": " + at + "/components/" + std::to_string(c) +
                                         "/" + key + "/" + std::to_string(b) + ": target \"" +
                                         target + "\" is this scene's own " + type +
                                         ", which destroys itself as the scene loads (an earlier "
                                         "scene's copy lives "
                                         "on); the binding would do nothing");
                    }
                }
            }
        }
        if (o.contains("children"))
            bindingsIn(o["children"], at + "/children", sceneObjects, files, keptEarlier, file,
                       faults);
    }
}

}  // namespace

std::vector<std::string> gameContentFaults(JsonSceneSource& source, const std::string& assetDir) {
    std::vector<std::string> faults;
    World world;
    source.install(world);

    // Bindings: a scene later in the build list than one holding a kept-once behaviour.
    Files files{assetDir, {}};
    std::set<std::string> keptEarlier;
    for (int i = 0; i < source.sceneCount(); ++i) {
        const std::string file = "scenes/" + source.sceneName(i) + ".json";
        const Json doc = readJson(std::filesystem::path(assetDir) / file);
        if (!doc.is_object() || !doc.contains("objects")) continue;
        bindingsIn(doc["objects"], "/objects", doc["objects"], files, keptEarlier, file, faults);
        std::set<std::string> here;
        anyOfType(doc["objects"], files, here);
        for (const std::string& t : here)
            if (content_rules::keepsFirstCopy(t)) keptEarlier.insert(t);
    }

    // The level scene as built: its invariants.
    for (int i = 0; i < source.sceneCount(); ++i) {
        std::string error;
        if (!world.loadSceneNow(source.sceneName(i), error)) continue;
        for (const std::string& f : content_rules::levelSceneFaults())
            faults.push_back("scenes/" + source.sceneName(i) + ".json: " + f);
        for (const auto& o : world.objects()) Destroy(*o);
        world.step(0.0f);
    }

    // Level files.
    static const std::regex levelName("Level_[0-9][0-9]");
    for (const std::string& name : source.prefabNames())
        if (std::regex_match(name, levelName)) checkLevelFile(name, assetDir, faults);
    for (const auto& o : world.objects()) Destroy(*o);
    world.step(0.0f);
    source.uninstall();
    return faults;
}

}  // namespace bl
