/*
 * Reads the scene files, the prefab files and the catalogue as plain JSON and looks for values
 * that would spoil a race. One recursive walk checks speeds, meshes and colours, and collects the
 * prefab names each document mentions. Those names then show whether a level track has its win
 * trigger and finish line. Faults come out in sorted file order, and a document that does not
 * parse is skipped.
 */
#include "app/finishable_check.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "runtime/model/model_file.h"

namespace bl {
namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

// Runner speeds in world units a second: 0 or less never reaches the finish, and far above
// this the runner passes through whole pieces in one step.
constexpr double kMostRunnerSpeed = 20.0;
// The document's root is depth 0, so values at depth 64 are still checked and anything deeper is
// left alone.
constexpr int kDeepest = 64;

const std::set<std::string>& builtInMeshes() {
    static const std::set<std::string> meshes{"Capsule", "Cube", "Plane", "Quad", "Sphere"};
    return meshes;
}

// A mesh is one of the built-in shapes or a model file of the asset folder (whose own faults
// the model check reports).
bool isKnownMesh(const std::string& assetDir, const std::string& name) {
    if (builtInMeshes().contains(name)) return true;
    std::error_code ec;
    // The name is tested before a path is built from it. The error code makes a failed lookup
    // count as an unknown mesh instead of throwing.
    return isModelName(name) && fs::is_regular_file(modelPath(assetDir, name), ec);
}

bool isColourField(const std::string& name) {
    // Matches "color" itself and names such as "skyColor". The length test leaves out a bare
    // "Color", and the match is case-sensitive, so "skycolor" is not a colour field.
    return name == "color" || (name.size() > 5 && name.ends_with("Color"));
}

// A file that cannot be opened yields empty text, which parses to a discarded value just as broken
// JSON does.
Json readJson(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    // Depth beyond kDeepest is the loader's to refuse; here it is simply not walked.
    return Json::parse(s.str(), nullptr, false);
}

// Collects the prefab names a document instantiates, and checks the values it sets.
void walk(const Json& j, const std::string& assetDir, const std::string& file,
          const std::string& where, std::set<std::string>& prefabs,
          std::vector<std::string>& faults, int depth = 0) {
    if (depth > kDeepest) return;
    if (j.is_array()) {
        for (std::size_t i = 0; i < j.size(); ++i)
            walk(j[i], assetDir, file, where + "/" + std::to_string(i), prefabs, faults, depth + 1);
        return;
    }
    if (!j.is_object()) return;
    // Only the name is noted; the prefab's own file is not opened from here. The walk goes on
    // through this object, so values set beside "prefab" are checked too.
    if (auto p = j.find("prefab"); p != j.end() && p->is_string())
        prefabs.insert(p->get<std::string>());
    // Comparing the JSON value directly is harmless when "type" is not a string: it is simply
    // unequal.
    if (auto t = j.find("type"); t != j.end() && *t == "Player") {
        if (auto s = j.find("initialSpeed"); s != j.end() && s->is_number()) {
            const double v = s->get<double>();
            // A speed of 20 passes; 0, -1 and 20.5 are faults. A speed that is absent or not a
            // number is not judged here.
            if (!(v > 0.0 && v <= kMostRunnerSpeed)) {
                faults.push_back(file + ": " + where +
                                 ": Player: initialSpeed must be above 0 and at most 20, found " +
                                 s->dump());
            }
        }
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        if (key == "mesh" && v.is_string() && !isKnownMesh(assetDir, v.get<std::string>())) {
            faults.push_back(
                file + ": " + where + ": unknown mesh \"" + v.get<std::string>() +
                "\" (neither Capsule, Cube, Plane, Quad, Sphere nor a file under models/)");
        }
        if (isColourField(key) && v.is_array()) {
            for (std::size_t i = 0; i < v.size(); ++i) {
                if (!v[i].is_number()) continue;
                const double c = v[i].get<double>();
                if (!(c >= 0.0 && c <= 1.0)) {
                    faults.push_back(file + ": " + where + "/" + key + "/" + std::to_string(i) +
                                     ": a colour's parts are from 0 to 1, found " + v[i].dump());
                    // One fault for each colour is enough: [2, 3, 0] is reported at part 0 only.
                    break;
                }
            }
        }
        // Children get the longer path and one more level of depth. Strings and numbers return at
        // once, so the checks by key have to happen here, in the object that holds them.
        walk(v, assetDir, file, where + "/" + key, prefabs, faults, depth + 1);
    }
}

}  // namespace

std::vector<std::string> finishableFaults(const std::string& assetDir, int sceneCount) {
    std::vector<std::string> faults;
    if (sceneCount <= 0)
        faults.push_back(
            "scenes/build.json: the build list is empty; the game has nothing to load");
    std::vector<fs::path> files;
    for (const char* folder : {"scenes", "prefabs"}) {
        std::error_code ec;
        // A missing folder sets the error code, so the loop is skipped and the other files are
        // still read.
        for (fs::directory_iterator it(fs::path(assetDir) / folder, ec), end; !ec && it != end;
             it.increment(ec))
            if (it->path().extension() == ".json") files.push_back(it->path());
    }
    // Added without testing that it exists; if it is absent, readJson gives a discarded value and
    // the loop below skips it.
    files.push_back(fs::path(assetDir) / "catalogue.json");
    std::sort(files.begin(), files.end());
    for (const fs::path& path : files) {
        const Json doc = readJson(path);
        if (doc.is_discarded()) continue;  // the loader reports it
        const std::string file = fs::relative(path, assetDir).string();
        // A fresh set for each file, so one track's finish line cannot count for another.
        std::set<std::string> prefabs;
        walk(doc, assetDir, file, "", prefabs, faults);
        const std::string stem = path.stem().string();
        // "Level_7" and "Level_12" are tracks, "Level_End_Cubes" is not. The size test is needed
        // because all_of is true for an empty range, which would let a bare "Level_" through.
        const bool isTrack =
            stem.size() > 6 && stem.starts_with("Level_") &&
            std::all_of(stem.begin() + 6, stem.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (path.parent_path().filename() == "prefabs" && isTrack) {
            // Either name will do, at any depth the walk reached, but it must be written in the
            // track's own file.
            if (!prefabs.contains("Game_Win_Trigger") && !prefabs.contains("Level_End_Cubes")) {
                faults.push_back(
                    file +
                    ": the track has no win trigger (Game_Win_Trigger or Level_End_Cubes); "
                    "its race cannot be won");
            }
            if (!prefabs.contains("Finish_Line")) {
                faults.push_back(file + ": the track has no Finish_Line; its race cannot be lost");
            }
        }
    }
    return faults;
}

}  // namespace bl
