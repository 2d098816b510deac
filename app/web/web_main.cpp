// The browser page: the same game, scenes and front-end systems as `brainlane play`, on the
// page's canvas. The browser owns the loop (one call per animation frame), so the frame is a
// function here rather than a loop; the store lives in IndexedDB (page.js mounts and loads it
// before this starts) and is copied back after every commit.
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <vector>

#include "app/desktop_systems.h"
#include "app/run_setup.h"
#include "app/save_notice.h"
#include "app/web/page_options.h"
#include "pilot/autopilot.h"
#include "pilot/level_referee.h"
#include "pilot/race_trace.h"
#include "runtime/audio/sdl/sdl_mixer_audio.h"
#include "runtime/core/frame_clock.h"
#include "runtime/core/log.h"
#include "runtime/desktop/app_focus.h"
#include "runtime/services/app_pause.h"
#include "runtime/web/web_page.h"

namespace bl {

namespace {

constexpr const char* kAssetDir = "/assets";
constexpr const char* kStoreDir = "/data";       // IndexedDB behind it
constexpr const char* kScratchDir = "/scratch";  // memory only: a second tab's copy

// A tab that does not hold the store plays on a copy in memory of what the other tab saved.
std::string dataFolderForThisTab() {
    if (web::storeWriter()) return kStoreDir;
    std::error_code ec;
    std::filesystem::create_directories(kScratchDir, ec);
    for (const auto& entry : std::filesystem::directory_iterator(kStoreDir, ec))
        std::filesystem::copy(entry.path(),
                              std::filesystem::path(kScratchDir) / entry.path().filename(),
                              std::filesystem::copy_options::overwrite_existing, ec);
    return kScratchDir;
}

struct Page {
    PageOptions options;
    RunData run;
    std::unique_ptr<DesktopWindow> window;
    std::unique_ptr<DesktopView> view;
    std::unique_ptr<SdlMixerAudio> audio;
    std::unique_ptr<RunSetup> setup;
    std::unique_ptr<SaveNotices> saveNotices;
    std::unique_ptr<DesktopSystems> systems;
    std::optional<Autopilot> pilot;
    std::vector<PlayerAction> actions;
    FrameClock clock{FramePacing{}};
    LevelReferee referee;
    RaceTrace race{nullptr};  // the race clock of the level lines; prints nothing
    long frame = 0;
    bool inBackground = false;
    bool finished = false;
    bool readyShown = false;

    World& world() const { return setup->world(); }
    bool quitRequested() const { return setup->services.app.quitRequested; }
};

Page* g_page = nullptr;

double wallSeconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

// The race clock: frames times the fixed step when the step is fixed, as the headless run counts.
double raceTime(const Page& p) {
    return p.options.fixedStep ? static_cast<double>(p.frame) * FrameClock::kFixedStepSeconds
                               : p.world().unscaledTime();
}

void printLevel(const LevelResult& l) {
    std::cout << levelText(l) << std::endl;
}

void setBackground(Page& p, bool hidden) {
    if (hidden == p.inBackground) return;
    p.inBackground = hidden;
    std::cout << (hidden ? "app paused (the tab is hidden)" : "app resumed") << std::endl;
    sendApplicationPause(hidden);
    web::muteAudio(hidden);
    // A hidden tab may be closed without another word: leave the store whole in IndexedDB.
    if (hidden) {
        Settings::Save();
        p.run.store->checkpoint();
        web::flushStore();
    }
}

EM_BOOL visibilityChanged(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (g_page) setBackground(*g_page, e->hidden != 0);
    return EM_FALSE;
}

// One world step with everything a frame of the window does around it.
void step(Page& p, double dt) {
    p.referee.beforeFrame(*p.run.store);
    p.world().step(static_cast<float>(dt));
    if (p.pilot) {
        p.actions.clear();
        p.pilot->decide(p.world(), p.actions);
        std::string error;
        for (const PlayerAction& a : p.actions)
            if (!performAction(p.world(), p.systems->scripted, a, error))
                std::cerr << "brainlane: autopilot: " << error << '\n';
    }
    ++p.frame;
    p.referee.frame(*p.run.store);
    p.race.frame(p.world(), raceTime(p));
    if (p.options.levels > 0 && p.referee.played() >= p.options.levels) p.finished = true;
    if (p.options.frames > 0 && p.frame >= p.options.frames) p.finished = true;
}

void finish(Page& p) {
    emscripten_cancel_main_loop();
    if (LevelResult closed; p.referee.close(*p.run.store, p.race, closed)) printLevel(closed);
    Settings::Save();
    p.run.store->checkpoint();
    web::flushStore();
    std::cout << "end after " << p.frame << " frames in scene " << p.world().activeSceneName()
              << (p.quitRequested() ? " (the game quit)" : "") << std::endl;
}

void tick(void* arg) {
    Page& p = *static_cast<Page*>(arg);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (const std::optional<bool> pause = applicationPauseFor(e)) setBackground(p, *pause);
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            fitScreen(*p.window, p.systems->input, *p.view);
        else
            p.systems->input.handle(e);
    }
    if (p.inBackground) return;
    if (p.options.fixedStep) {
        // Several fixed steps a frame run the game faster than the picture; only the last is drawn.
        int steps = p.options.framesPerTick;
        if (p.options.frames > 0)
            steps = static_cast<int>(std::min<long>(steps, p.options.frames - p.frame));
        for (int i = 0; i < steps && !p.finished && !p.quitRequested(); ++i) {
            p.view->setDrawing(i + 1 == steps);
            step(p, FrameClock::kFixedStepSeconds);
        }
        p.view->setDrawing(true);
    } else {
        step(p, p.clock.beginFrame(wallSeconds()));
    }
    p.window->present();
    if (!p.readyShown) {
        p.readyShown = true;
        web::pageReady();
    }
    if (p.finished || p.quitRequested()) finish(p);
}

int start() {
    PageOptions options;
    std::string error;
    if (!parsePageOptions(web::pageQuery(), options, error)) {
        web::showMessage("The address is not understood: " + error);
        return 1;
    }
    std::optional<RunData> run = openRunData(dataFolderForThisTab(), kAssetDir, error);
    if (!run) {
        web::showMessage("The game cannot start: " + error);
        return 1;
    }
    auto* p = new Page();  // lives as long as the page
    p->options = options;
    p->run = std::move(*run);
    // Every commit is copied to IndexedDB as soon as SQLite has made it durable in memory.
    if (web::storeWriter())
        p->run.store->setCommitObserver(
            [](const std::vector<SettingsStore::Entry>&, bool committed) {
                if (committed) web::flushStore();
            });

    WindowOptions wo;  // the canvas follows the page's layout; SDL resizes it to match
    p->window = DesktopWindow::open(wo, error);
    if (p->window) p->view = DesktopView::create(error, kAssetDir, &p->run.assets->catalogue());
    if (!p->window || !p->view) {
        web::showMessage("The game cannot draw here: " + error);
        return 1;
    }
    p->audio = std::make_unique<SdlMixerAudio>(kAssetDir);
    if (!p->audio->deviceOpen())
        std::cerr << "brainlane: " << p->audio->deviceError() << " (playing silently)\n";
    p->setup = std::make_unique<RunSetup>(RunParts{.assets = *p->run.assets,
                                                   .audio = *p->audio,
                                                   .dataDir = p->run.dataDir,
                                                   .store = *p->run.store,
                                                   .seed = options.seed,
                                                   .headlessInput = false});
    p->saveNotices = std::make_unique<SaveNotices>(*p->run.store, p->view->notice());
    p->setup->sendLogTo([](std::string_view line) { std::cerr << "log: " << line << '\n'; });
    p->systems = std::make_unique<DesktopSystems>(p->world(), p->setup->picker(), *p->view,
                                                  options.autopilot.has_value());
    if (options.autopilot) p->pilot.emplace(AutopilotSettings{*options.autopilot, options.seed});
    p->clock = FrameClock({options.fixedStep, 0, true});
    fitScreen(*p->window, p->systems->input, *p->view);
    SceneHooks hooks;
    hooks.loaded = [p](const std::string& scene) {
        std::cout << "scene " << scene << std::endl;
        if (p->pilot) p->pilot->sceneChanged();
        if (LevelResult closed; p->referee.sceneLoaded(scene, *p->run.store, p->race, closed))
            printLevel(closed);
        p->race.sceneLoaded(p->world(), scene, raceTime(*p));
    };
    hooks.refused = [](const std::string& e) { web::showMessage("A scene did not load: " + e); };
    if (!p->setup->start(std::move(hooks), error)) {
        web::showMessage("The game cannot start: " + error);
        return 1;
    }
    g_page = p;
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, visibilityChanged);
    emscripten_set_main_loop_arg(tick, p, 0, EM_FALSE);
    return 0;
}

}  // namespace

}  // namespace bl

int main() {
    return bl::start();
}
