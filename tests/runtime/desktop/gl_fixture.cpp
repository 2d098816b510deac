#include "tests/runtime/desktop/gl_fixture.h"

#include <dlfcn.h>

namespace bl::test {

void keepGlDriverMapped() {
    for (const char* driver : {"swrast_dri.so", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
        if (dlopen(driver, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE)) return;
}

namespace {

// Every window in this program, including the ones `brainlane play` opens in-process, then
// shares one driver that stays mapped to the end, so its one-time allocations stay reachable
// from its own data and the leak checker reports only ours.
class PinGlDriver : public ::testing::Environment {
  public:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WindowOptions o;
        o.width = o.height = 8;
        o.hidden = true;
        std::string error;
        if (auto w = DesktopWindow::open(o, error)) keepGlDriverMapped();
    }
};

[[maybe_unused]] ::testing::Environment* const g_pin =
    ::testing::AddGlobalTestEnvironment(new PinGlDriver);

}  // namespace
}  // namespace bl::test
