// One frame of the shipped level while its race runs: the whole game (every behaviour, Bullet
// physics, input, labels) at a fixed 1/60 s frame, from the Play button to the end dialog.
// Prints the median and 95th-percentile frame time and heap allocations per frame, so a
// behaviour that formats a label or builds a list every frame shows up here.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/run_services.h"
#include "bench/alloc_counter.h"
#include "platform/core/scene.h"
#include "platform/ui.h"
#include "runtime/audio/null/null_audio.h"
#include "runtime/core/world.h"
#include "runtime/input/physics_picker.h"
#include "runtime/input/scripted/headless_input.h"
#include "runtime/physics/physics_world.h"

namespace {

// Game time handed to each step, whatever the step costs in wall time: the default 1500 timed
// frames are 25 game seconds.
constexpr float kFrame = 1.0f / 60.0f;

// Takes the first object with that name that is active in the hierarchy, passing over inactive
// ones. The result is null when none matches, or when the match carries no Button, so callers must
// check it.
bl::Button* playButton(bl::World& world) {
    for (const auto& o : world.objects())
        if (o->name == "Play_Button" && o->activeInHierarchy())
            return o->getComponent<bl::Button>();
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    // Text with no leading number makes atoi return 0, which the range check below rejects.
    const int frames = argc > 1 ? std::atoi(argv[1]) : 1500;
    if (frames <= 0 || frames > 1000000) {
        std::fprintf(stderr, "bench_level: usage: bench_level [FRAMES] (a positive number)\n");
        return 2;
    }
    // A writable array, because mkdtemp replaces the six X's in place.
    char folder[] = "/tmp/brainlane-bench-level-XXXXXX";
    if (!::mkdtemp(folder)) {
        std::fprintf(stderr, "bench_level: cannot make a data folder under /tmp\n");
        return 1;
    }
    // Declared outside the block so it outlives the world and the run data, which are gone before
    // the folder is removed.
    int status = 0;
    {
        std::string error;
        std::optional<bl::RunData> run =
            bl::openRunData(std::string(folder), BRAINLANE_ASSET_DIR, error);
        if (!run) {
            std::fprintf(stderr, "bench_level: %s\n", error.c_str());
            return 1;
        }
        bl::NullAudio audio;
        bl::StandInServices services(audio, run->dataDir, *run->store);
        bl::World world;
        world.setSceneSource(run->assets.get());
        run->assets->install();
        bl::PhysicsWorld physics(world);
        bl::PhysicsPicker picker(physics);
        bl::HeadlessInput input(world, &picker);
        if (!world.loadSceneNow("PlayArea", error)) {
            std::fprintf(stderr, "bench_level: %s\n", error.c_str());
            return 1;
        }
        // One game second of frames, so the scene has been running before the button is looked up.
        for (int i = 0; i < 60; ++i) world.step(kFrame);
        bl::Button* play = playButton(world);
        if (!play || !play->click()) {
            std::fprintf(stderr, "bench_level: the level has no Play_Button to start the race\n");
            status = 1;
        } else {
            for (int i = 0; i < 30; ++i)
                world.step(kFrame);  // the run's first frames set things up
            std::vector<double> micros;
            // Reserved before the allocation count is read, so push_back never grows the list
            // inside the measured span and adds to the figure.
            micros.reserve(static_cast<std::size_t>(frames));
            const long before = bl::bench::g_allocations.load();
            for (int i = 0; i < frames; ++i) {
                const auto t0 = std::chrono::steady_clock::now();
                world.step(kFrame);
                // The elapsed time is worked out before push_back runs, so storing the sample is
                // not part of it.
                micros.push_back(
                    std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                        .count());
            }
            const long allocations = bl::bench::g_allocations.load() - before;
            // Sorting puts the percentiles at fixed indexes: 1500 samples give the median at 750
            // and p95 at 1425, and a single sample gives index 0 for both.
            std::sort(micros.begin(), micros.end());
            std::printf(
                "shipped level, %d frames from the Play button: median %.1f us, p95 %.1f us per "
                "frame, "
                "%.2f heap allocations per frame, %zu objects\n",
                frames, micros[micros.size() / 2], micros[micros.size() * 95 / 100],
                static_cast<double>(allocations) / frames, world.objects().size());
        }
        // Also reached when the click failed. The closing step runs while physics, input and
        // services still exist and the assets are still installed.
        for (const auto& o : world.objects()) bl::Destroy(*o);
        world.step(kFrame);
        run->assets->uninstall();
    }
    // With an error code passed in, a failed removal neither throws nor changes the exit status.
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return status;
}
