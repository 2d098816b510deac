// Design note. A level file is a prefab named Level_NN whose direct children that are prefab
// instances are the track's pieces, in order along +z. The pieces' ground boxes come from a
// built copy of the level (its children are built in file order, so child i is the file's
// /children/i), which follows every prefab change without a table to keep in step.
#include "app/level_check.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>

#include "game/arithmetic/door_answer_manage.h"
#include "game/arithmetic/win_math_q.h"
#include "game/common/vocabulary.h"
#include "game/track/door_reach.h"
#include "game/track/footprint.h"
#include "game/track/gate_paths.h"
#include "game/track/level_invariants.h"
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

Json readJson(const std::filesystem::path& p) {
    return Json::parse(readText(p), nullptr, false);
}

std::string number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

// --- level files ---------------------------------------------------------------------------
// Finish gates that cannot leave a good player with nothing: rows of gates at one depth, the
// brain-power gate at the start value of 1 (a runner that gained nothing and lost nothing).
void checkGatePaths(const std::string& file, const Json& children, GameObject& built,
                    std::vector<std::string>& faults) {
    constexpr float kRowDepth = 0.6f;
    std::vector<std::vector<GateChoice>> rows;
    float rowZ = 0.0f;
    std::size_t firstIndex = 0;
    float firstZ = 0.0f;
    for (std::size_t i = 0; i < children.size() && i < built.transform().childCount(); ++i) {
        const Json& child = children[i];
        if (!child.is_object() || !child.contains("prefab") || !child["prefab"].is_string())
            continue;
        GameObject& piece = built.transform().child(i).gameObject();
        const Win_Math_Q* gate = piece.getComponent<Win_Math_Q>();
        if (!gate) continue;
        const float z = piece.transform().position().z;
        if (rows.empty() || z - rowZ > kRowDepth) {
            if (rows.empty()) {
                firstIndex = i;
                firstZ = z;
            }
            rows.emplace_back();
            rowZ = z;
        }
        GateChoice c;
        if (gate->IS_OPERATOR) {
            c.kind = GateChoice::Kind::Operator;
            c.operators = gate->All_Operator;
        } else if (gate->IS_MIND_NUM) {
            c.kind = GateChoice::Kind::Brain;
        }
        rows.back().push_back(c);
    }
    if (const std::optional<int> best = worstDrawBestTotal(rows, 1))
        faults.push_back(
            file + ": /children/" + std::to_string(firstIndex) + ": the gates from z " +
            number(firstZ) +
            " can draw values for which every path pays below zero (the best folds to " +
            std::to_string(*best) + "), so a win would pay nothing however the player chose");
}

// Door sets a runner can answer: on the side lanes until a centring trigger, on the centre
// line after it.
void checkDoorSets(const std::string& file, const Json& children, GameObject& built,
                   std::vector<std::string>& faults) {
    bool centred = false;
    for (std::size_t i = 0; i < children.size() && i < built.transform().childCount(); ++i) {
        const Json& child = children[i];
        if (!child.is_object() || !child.contains("prefab") || !child["prefab"].is_string())
            continue;
        GameObject& piece = built.transform().child(i).gameObject();
        if (piece.compareTag(tags::IS_CENTER)) centred = true;
        if (!piece.getComponent<Door_Answer_Manage>()) continue;
        for (const std::string& f : doorSetReachFaults(piece, reachableLanes(centred)))
            faults.push_back(file + ": /children/" + std::to_string(i) + ": " +
                             child["prefab"].get<std::string>() + " at z " +
                             number(piece.transform().position().z) + ": " + f);
    }
}

void checkLevelFile(const std::string& name, const std::string& assetDir,
                    std::vector<std::string>& faults) {
    const std::string file = "prefabs/" + name + ".json";
    const Json doc = readJson(std::filesystem::path(assetDir) / file);
    const Prefab* prefab = Resources::Load(name);
    if (!prefab || !doc.is_object()) return;  // the loader reports those
    GameObject& built = Instantiate(*prefab);
    const Json& children = doc.contains("children") ? doc["children"] : Json::array();
    struct Piece {
        std::size_t index;
        std::string kind;
        float z;
        Footprint ground;
    };
    std::vector<Piece> pieces;
    for (std::size_t i = 0; i < children.size() && i < built.transform().childCount(); ++i) {
        const Json& child = children[i];
        if (!child.is_object() || !child.contains("prefab") || !child["prefab"].is_string())
            continue;
        const GameObject& piece = built.transform().child(i).gameObject();
        pieces.push_back({i, child["prefab"].get<std::string>(), piece.transform().position().z,
                          footprintOf(piece)});
    }
    auto where = [&](const Piece& p) { return "/children/" + std::to_string(p.index); };
    auto says = [&](const Piece& p) { return p.kind + " at z " + number(p.z); };
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        const Piece& p = pieces[k];
        if (k > 0 && p.z < pieces[k - 1].z) {
            faults.push_back(file + ": " + where(p) + ": " + says(p) +
                             " is out of order: it comes after " + says(pieces[k - 1]) + " (" +
                             where(pieces[k - 1]) + ") but stands before it");
            break;
        }
        bool overlapped = false;
        for (std::size_t j = 0; j < k && !overlapped; ++j) {
            if (p.ground.overlaps(pieces[j].ground)) {
                faults.push_back(file + ": " + where(p) + ": " + says(p) + " overlaps " +
                                 says(pieces[j]) + " (" + where(pieces[j]) + ")");
                overlapped = true;
            }
        }
        if (overlapped) break;
    }
    checkDoorSets(file, children, built, faults);
    checkGatePaths(file, children, built, faults);
    Destroy(built);
}

// --- bindings whose target goes away -----------------------------------------------------
// Behaviours that live for the whole run once published, and whose later copies destroy
// their own objects as their scene loads.
const std::set<std::string>& keepsFirstCopy() {
    static const std::set<std::string> types = {"Sound_Manager", "AdsController"};
    return types;
}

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
                        if (!keepsFirstCopy().count(type) || !keptEarlier.count(type)) continue;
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
            if (keepsFirstCopy().count(t)) keptEarlier.insert(t);
    }

    // The level scene as built: its invariants.
    for (int i = 0; i < source.sceneCount(); ++i) {
        std::string error;
        if (!world.loadSceneNow(source.sceneName(i), error)) continue;
        for (const std::string& f : levelSceneFaults())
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
