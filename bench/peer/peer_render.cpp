// The peer benchmark world drawn in our window, as the stock engine's vis=1 mode draws it: a
// renderer on every body but the triggers and a chase camera behind the first runner, at
// 1280 x 720 with no frame cap. Each frame is a whole frame of the game plus drawing and the
// swap, which waits until the frame before it has been drawn, so the times are what the
// renderer really takes. Run it where GL draws in software for the figure the peer is
// compared on: LP_NUM_THREADS=4 LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -s "-screen 0 1280x720x24".
//   peer_render [frames=N]
#include <cstdio>
#include <memory>
#include <string>

#include "bench/peer/harness.h"
#include "bench/peer/world_scene.h"
#include "platform/camera.h"
#include "runtime/core/world.h"
#include "runtime/desktop/desktop_view.h"
#include "runtime/desktop/desktop_window.h"
#include "runtime/physics/physics_world.h"
#include "runtime/scene/json_scene_source.h"
#include "runtime/services/runtime_types.h"

int main(int argc, char** argv) {
    using namespace bl::peer;
    constexpr const char* kProgram = "peer_render";
    Args args;
    if (!parseArgs(argc, argv, kProgram, false, args)) return 2;
    if (args.mode != "full") {
        std::fprintf(stderr, "%s: mode=%s: only the full world is drawn\n", kProgram,
                     args.mode.c_str());
        return 2;
    }
    bl::registerRuntimeTypes();
    registerPeerTypes();
    std::string error;
    bl::WindowOptions options;
    options.title = "peer world";
    options.width = 1280;
    options.height = 720;
    std::unique_ptr<bl::DesktopWindow> window = bl::DesktopWindow::open(options, error);
    std::unique_ptr<bl::DesktopView> view = window ? bl::DesktopView::create(error) : nullptr;
    if (!view) {
        std::fprintf(stderr, "%s: %s\n", kProgram, error.c_str());
        return 1;
    }
    bl::Screen::setSize(window->drawableWidth(), window->drawableHeight());

    bl::SceneSourceOpenResult opened;  // outlives the world that reads it
    int status = 0;
    {
        bl::World world;
        bl::PhysicsWorld physics(world);
        world.addSystem(view.get());
        const Clock::time_point t0 = Clock::now();
        opened = bl::JsonSceneSource::fromFiles(peerWorldFiles(true, true, true));
        if (!opened.source ||
            (world.setSceneSource(opened.source.get()), !world.loadSceneNow("PeerWorld", error))) {
            std::fprintf(stderr, "%s: %s\n", kProgram,
                         opened.source ? error.c_str() : opened.error.c_str());
            world.removeSystem(view.get());
            return 1;
        }
        physics.syncAll();
        const long micros = microsBetween(t0, Clock::now());
        int nodes = -1;  // the roots but the driver, and here the camera too
        for (const auto& o : world.objects())
            if (!o->transform().parent()) ++nodes;
        const Timing timing = runFrames(args.frames, [&] {
            world.step(kDt);
            window->present();
        });
        std::printf(
            "drawn at %d x %d, %.1f frames a second\n", window->drawableWidth(),
            window->drawableHeight(),
            timing.seconds > 0 ? static_cast<double>(timing.frames.size()) / timing.seconds : 0.0);
        printResult("brainlane-gl", args, nodes - 1, micros, 0, timing);
        world.removeSystem(view.get());
        if (timing.frames.empty()) status = 1;
    }
    return status;
}
