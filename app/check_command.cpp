#include "app/check_command.h"

#include <filesystem>

#include "app/asset_size_check.h"
#include "app/finishable_check.h"
#include "app/level_check.h"

#include "game/register_types.h"
#include "runtime/animation/motion_file.h"
#include "runtime/scene/json_scene_source.h"
#include "runtime/services/runtime_types.h"

namespace bl {

int runCheck(const std::string& assetDir, std::ostream& out, std::ostream& err) {
    registerRuntimeTypes();
    registerGameTypes();
    SceneSourceOpenResult opened = JsonSceneSource::open(assetDir);
    if (!opened.source) {
        err << "brainlane check: " << opened.error << '\n';
        return 1;
    }
    std::vector<std::string> faults = opened.source->checkAll();
    readMotionFolder(std::filesystem::path(assetDir) / "animations", &faults);
    // The game's own rules are checked only on files that read cleanly.
    if (faults.empty()) faults = gameContentFaults(*opened.source, assetDir);
    // Files the loaders would skip or a game that cannot be played to its end.
    for (std::string& f : assetSizeFaults(assetDir)) faults.push_back(std::move(f));
    for (std::string& f : finishableFaults(assetDir, static_cast<int>(opened.source->sceneCount())))
        faults.push_back(std::move(f));
    for (const std::string& f : faults) err << f << '\n';
    if (!faults.empty()) return 1;
    out << "brainlane check: " << opened.source->sceneCount() << " scenes, their prefabs and the motion sets are sound\n";
    return 0;
}

}  // namespace bl
