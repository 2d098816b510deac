// The peer benchmark world on our runtime: built from a generated scene file and run through
// the whole frame (behaviours, physics, contact events), printing the stock engine's RESULT
// line so one script can compare the two. Arguments as the stock engine's script takes them:
//   peer_world [frames=N] [mode=full|nobehav|behavonly|empty|save|load] [assets=DIR]
// save writes the full world's scene file under DIR; load times reading and building it.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "bench/peer/harness.h"
#include "bench/peer/world_scene.h"
#include "runtime/core/world.h"
#include "runtime/physics/physics_world.h"
#include "runtime/scene/json_scene_source.h"

namespace {

constexpr const char* kProgram = "peer_world";

bool save(const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(fs::path(dir) / "scenes", ec);
    if (!ec) fs::create_directories(fs::path(dir) / "prefabs", ec);
    if (ec) {
        std::fprintf(stderr, "%s: assets=%s: cannot make the folder: %s\n", kProgram, dir.c_str(),
                     ec.message().c_str());
        return false;
    }
    const std::map<std::string, std::string> files = bl::peer::peerWorldFiles(true, true);
    for (const auto& [name, text] : files) {
        const fs::path path = fs::path(dir) / name;
        const fs::path partial = path.string() + ".partial";
        {
            std::ofstream out(partial, std::ios::binary | std::ios::trunc);
            out << text;
            if (!out.flush()) {
                std::fprintf(stderr, "%s: %s: cannot write\n", kProgram, partial.c_str());
                return false;
            }
        }
        fs::rename(partial, path, ec);  // a reader never sees half a file
        if (ec) {
            std::fprintf(stderr, "%s: %s: cannot write: %s\n", kProgram, path.c_str(),
                         ec.message().c_str());
            return false;
        }
    }
    std::printf("saved %s/scenes/PeerWorld.json\n", dir.c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace bl::peer;
    Args args;
    if (!parseArgs(argc, argv, kProgram, true, args)) return 2;
    if (args.mode == "save") return save(args.assets) ? 0 : 1;
    registerPeerTypes();
    // The engine is up before the clock starts, as the stock engine's is before its script runs.
    bl::SceneSourceOpenResult opened;  // outlives the world that reads it
    bl::World world;
    bl::PhysicsWorld physics(world);

    const Clock::time_point t0 = Clock::now();
    opened = args.mode == "load"
                 ? bl::JsonSceneSource::open(args.assets)
                 : bl::JsonSceneSource::fromFiles(peerWorldFiles(args.bodies(), args.behaviours()));
    if (!opened.source) {
        std::fprintf(stderr, "%s: %s\n", kProgram, opened.error.c_str());
        return 1;
    }
    int status = 0;
    {
        world.setSceneSource(opened.source.get());
        std::string error;
        if (!world.loadSceneNow("PeerWorld", error)) {
            std::fprintf(stderr, "%s: %s\n", kProgram, error.c_str());
            return 1;
        }
        physics.syncAll();  // the Bullet objects exist before the clock stops, as the peer's do
        const long micros = microsBetween(t0, Clock::now());
        int nodes =
            -1;  // the stock engine counts its world node's children: our roots but the driver
        for (const auto& o : world.objects())
            if (!o->transform().parent()) ++nodes;
        const Timing timing = runFrames(args.frames, [&] { world.step(kDt); });
        printResult("brainlane", args, nodes, args.mode == "load" ? 0 : micros,
                    args.mode == "load" ? micros : 0, timing);
        if (timing.frames.empty()) status = 1;
    }
    return status;
}
