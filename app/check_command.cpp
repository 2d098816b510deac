/*
 * Runs the asset checks one after another, gathering their faults in one list that is printed at
 * the end and decides the exit code. Only a source that fails to open stops the run early, since
 * the later steps need it. The game's rules wait for an empty list, while the size and finishable
 * checks run either way. The helpers here look through the prefabs for themes that have no file.
 */
#include "app/check_command.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/asset_size_check.h"
#include "app/finishable_check.h"
#include "app/level_check.h"
#include "app/run_services.h"
#include "runtime/animation/motion_file.h"
#include "runtime/model/model_file.h"
#include "runtime/model/theme_file.h"
#include "runtime/scene/json_scene_source.h"

namespace bl {

namespace {

// A level names its place by a SceneryTheme; the window would draw a plain look without the file.
void themeReferences(const nlohmann::json& j, const std::string& at, const std::string& file,
                     const std::filesystem::path& assetDir, std::vector<std::string>& faults) {
    if (j.is_object()) {
        // For example, a theme "forest" needs themes/forest.json. Only the file's presence is
        // tested here, not what it holds.
        if (j.value("type", "") == "SceneryTheme" && j.contains("theme") &&
            j["theme"].is_string()) {
            const std::string name = j["theme"].get<std::string>();
            std::error_code ec;
            if (!std::filesystem::is_regular_file(assetDir / "themes" / (name + ".json"), ec))
                faults.push_back(file + ": " + at + "/theme: no theme file themes/" + name +
                                 ".json");
        }
        // Every member is walked, whatever this object's type, so a SceneryTheme is found at any
        // depth; the growing path tells the designer where it sits, as in /components/0/theme.
        for (const auto& [k, v] : j.items())
            themeReferences(v, at + "/" + k, file, assetDir, faults);
    } else if (j.is_array()) {
        for (std::size_t i = 0; i < j.size(); ++i)
            themeReferences(j[i], at + "/" + std::to_string(i), file, assetDir, faults);
    }
}

void prefabThemeFaults(const JsonSceneSource& source, const std::filesystem::path& assetDir,
                       std::vector<std::string>& faults) {
    for (const std::string& name : source.prefabNames()) {
        const std::string file = "prefabs/" + name + ".json";
        std::ifstream in(assetDir / file);
        const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
        // A prefab that does not parse is passed over, so this step adds no fault for it.
        if (!doc.is_discarded()) themeReferences(doc, "", file, assetDir, faults);
    }
}

}  // namespace

int runCheck(const std::string& assetDir, std::ostream& out, std::ostream& err) {
    registerSceneTypes();
    SceneSourceOpenResult opened = JsonSceneSource::open(assetDir);
    if (!opened.source) {
        err << "brainlane check: " << opened.error << '\n';
        return 1;
    }
    std::vector<std::string> faults = opened.source->checkAll();
    // Called for the faults it adds to the list; what it returns is not used.
    readMotionFolder(std::filesystem::path(assetDir) / "animations", &faults);
    // Both functions take the asset folder and return a list, so one loop runs them in turn.
    for (auto* folderFaults : {&modelFolderFaults, &themeFolderFaults})
        for (std::string& f : folderFaults(assetDir)) faults.push_back(std::move(f));
    prefabThemeFaults(*opened.source, assetDir, faults);
    // The game's own rules are checked only on files that read cleanly.
    if (faults.empty()) faults = gameContentFaults(*opened.source, assetDir);
    // Files the loaders would skip or a game that cannot be played to its end.
    for (std::string& f : assetSizeFaults(assetDir)) faults.push_back(std::move(f));
    // The scene count comes from the opened source, so the build list is not read again.
    for (std::string& f : finishableFaults(assetDir, static_cast<int>(opened.source->sceneCount())))
        faults.push_back(std::move(f));
    for (const std::string& f : faults) err << f << '\n';
    if (!faults.empty()) return 1;
    out << "brainlane check: " << opened.source->sceneCount()
        << " scenes, their prefabs and the motion sets are sound\n";
    return 0;
}

}  // namespace bl
