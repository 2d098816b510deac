#include "app/sim_command.h"

#include <cmath>
#include <cstdio>

#include "app/label_watch.h"
#include "game/register_types.h"
#include "platform/ads.h"
#include "platform/analytics.h"
#include "platform/android.h"
#include "platform/app.h"
#include "platform/audio.h"
#include "platform/haptics.h"
#include "platform/social.h"
#include "platform/settings.h"
#include "runtime/audio/null_audio.h"
#include "runtime/core/log.h"
#include "runtime/core/world.h"
#include "runtime/scene/json_scene_source.h"
#include "runtime/services/headless_app.h"
#include "runtime/services/null_ads.h"
#include "runtime/services/null_analytics.h"
#include "runtime/services/null_android.h"
#include "runtime/services/null_haptics.h"
#include "runtime/services/runtime_types.h"
#include "runtime/store/data_dir.h"
#include "runtime/store/sqlite_settings_store.h"

namespace bl {

namespace {

std::string clock(double seconds) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%7.3f", seconds);
    return buf;
}

// Installs the headless services for the length of a run and takes them down again, so a
// refused run leaves no backend pointing at a dead object.
struct HeadlessServices {
    NullAudio audio;
    NullHaptics haptics;
    HeadlessApp app;
    NullAds ads;
    NullAndroid android;
    NullAnalytics analytics;
    NullSocial social;
    SettingsStore* store;

    HeadlessServices(std::string dataDir, SettingsStore* s) : app(std::move(dataDir)), store(s) {
        Audio::install(&audio);
        HapticManager::install(&haptics);
        Application::install(&app);
        Settings::install(store);
        Ads::install(&ads);
        Android::install(&android);
        Analytics::install(&analytics);
        Social::install(&social);
    }
    ~HeadlessServices() {
        Social::install(nullptr);
        Analytics::install(nullptr);
        Android::install(nullptr);
        Ads::install(nullptr);
        Settings::install(nullptr);
        Application::install(nullptr);
        HapticManager::install(nullptr);
        Audio::install(nullptr);
    }
    HeadlessServices(const HeadlessServices&) = delete;
    HeadlessServices& operator=(const HeadlessServices&) = delete;
};

}  // namespace

int runSim(const SimOptions& options, std::ostream& out, std::ostream& err) {
    if (!(options.seconds >= 0.0) || !std::isfinite(options.seconds)) {
        err << "brainlane sim: --seconds must be a finite number of seconds, 0 or more\n";
        return 1;
    }
    DataDirResult dir = resolveDataDir(options.dataDir);
    if (!dir.ok()) {
        err << "brainlane sim: " << dir.error << '\n';
        return 1;
    }
    StoreOpenResult opened = SqliteSettingsStore::open(settingsStorePath(dir.path));
    if (!opened.store) {
        err << "brainlane sim: " << opened.error << '\n';
        return 1;
    }
    registerRuntimeTypes();
    registerGameTypes();
    SceneSourceOpenResult assets = JsonSceneSource::open(options.assetDir);
    if (!assets.source) {
        err << "brainlane sim: " << assets.error << '\n';
        return 1;
    }

    HeadlessServices services(dir.path, opened.store.get());
    World world;
    world.random().seed_(options.seed);
    world.setSceneSource(assets.source.get());
    assets.source->install();

    double now = 0.0;
    LogSink previousSink = setLogSink([&](std::string_view line) { err << "log: " << line << '\n'; });
    world.onSceneLoaded = [&](const std::string& scene) { out << clock(now) << " scene " << scene << '\n'; };
    world.onLoadRefused = [&](const std::string& error) { err << "brainlane sim: " << error << '\n'; };

    std::string error;
    if (assets.source->sceneCount() == 0 || !world.loadSceneNow(assets.source->sceneName(0), error)) {
        err << "brainlane sim: "
            << (error.empty() ? options.assetDir + ": the build's scene list is empty" : error) << '\n';
        setLogSink(std::move(previousSink));
        return 1;
    }

    LabelWatch labels;
    auto report = [&](std::string_view path, std::string_view text) {
        out << clock(now) << " label " << path << " \"" << text << "\"\n";
    };
    labels.look(report);
    const long frames = std::lround(options.seconds / options.frameSeconds);
    long frame = 0;
    for (; frame < frames && !services.app.quitRequested; ++frame) {
        now = static_cast<double>(frame + 1) * options.frameSeconds;
        world.step(static_cast<float>(options.frameSeconds));
        labels.look(report);
    }
    out << clock(now) << " end after " << frame << " frames in scene " << world.activeSceneName()
        << (services.app.quitRequested ? " (the game quit)" : "") << '\n';
    setLogSink(std::move(previousSink));
    opened.store->checkpoint();
    return 0;
}

}  // namespace bl
