/*
 * Runs the content checks in two stages and turns the outcome into an exit code, with faults on
 * one stream and the success line on the other.
 */
#include "app/check_command.h"

#include "app/level_check.h"

#include "game/register_types.h"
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
    // The game's own rules need sound files to build from.
    if (faults.empty()) faults = gameContentFaults(*opened.source, assetDir);
    for (const std::string& f : faults) err << f << '\n';
    if (!faults.empty()) return 1;
    out << "brainlane check: " << opened.source->sceneCount() << " scenes and their prefabs are sound\n";
    return 0;
}

}  // namespace bl
