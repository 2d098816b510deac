// Feeds one input to the motion set reader; a set it accepts is installed and every clip is
// played for a few frames on an object whose children carry the names inputs tend to use, so
// the sampling and the pose writes see every shape the reader lets through.
// Built with g++, so a plain main runs a corpus folder; with libFuzzer the entry point alone.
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

#ifndef BRAINLANE_LIBFUZZER
// Runs every file of the folders (or the files) named on the command line, in name order.
int main(int argc, char** argv) {
    std::vector<std::filesystem::path> inputs;
    for (int i = 1; i < argc; ++i) {
        std::error_code ec;
        if (std::filesystem::is_directory(argv[i], ec)) {
            for (const auto& e : std::filesystem::directory_iterator(argv[i], ec))
                if (e.is_regular_file()) inputs.push_back(e.path());
        } else {
            inputs.emplace_back(argv[i]);
        }
    }
    std::sort(inputs.begin(), inputs.end());
    if (inputs.empty()) {
        std::fprintf(stderr, "fuzz_motion: no inputs (give corpus folders or files)\n");
        return 2;
    }
    for (const auto& path : inputs) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "fuzz_motion: %s: cannot read\n", path.string().c_str());
            return 1;
        }
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    }
    std::printf("fuzz_motion: %zu inputs ran\n", inputs.size());
    return 0;
}
#endif
