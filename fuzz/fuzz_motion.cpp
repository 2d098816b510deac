// Feeds one input to the motion set reader; a set it accepts is installed and every clip is
// played for a few frames on an object whose children carry the names inputs tend to use, so
// the sampling and the pose writes see every shape the reader lets through.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/animation.h"
#include "runtime/animation/motion.h"
#include "runtime/animation/motion_file.h"
#include "runtime/core/log.h"
#include "runtime/core/world.h"

namespace bl {
namespace {

void runOne(const std::string& text) {
    std::string error;
    std::optional<MotionSet> set = parseMotionSet(text, "animations/Fuzz.json", "Fuzz", error);
    if (!set) return;
    std::vector<std::string> clips;
    for (const auto& [name, clip] : set->clips) clips.push_back(name);
    MotionSets sets;
    sets.emplace("Fuzz", std::move(*set));
    MotionLibrary::install(std::move(sets));
    {
        LogCapture quiet;
        World world;
        GameObject& root = world.createObject("Root");
        Transform& body = world.createObject("Body", &root.transform()).transform();
        for (const char* name : {"A", "B", "Arm_L", "Leg_L", "Door_Left"}) {
            world.createObject(name, &root.transform());
            world.createObject(name, &body);
        }
        Animation& anim = root.addComponent<Animation>();
        anim.clips = clips;
        anim.loopingClips = clips;
        anim.motion = "Fuzz";
        for (const std::string& clip : clips) {
            anim.Play(clip);
            for (int i = 0; i < 4; ++i) world.step(0.3f);
        }
    }
    MotionLibrary::clear();
}

}  // namespace
}  // namespace bl

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    bl::runOne(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
