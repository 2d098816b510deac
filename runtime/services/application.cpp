// Application statics over the installed backend. Identity strings are the product's own;
// with no backend installed every request is dropped and reads are empty.
#include "platform/app.h"

namespace bl {

namespace {
AppBackend* g_app = nullptr;
}

void Application::install(AppBackend* backend) { g_app = backend; }

void Application::Quit() {
    if (g_app) g_app->quit();
}
void Application::KeepScreenAwake(bool on) {
    if (g_app) g_app->setKeepAwake(on);
}
std::string Application::persistentDataPath() { return g_app ? g_app->persistentDataPath() : ""; }
std::string Application::productName() { return "Brainlane"; }
std::string Application::identifier() { return "games.brainlane.app"; }
std::string Application::companyName() { return "Brainlane"; }
Reachability Application::internetReachability() {
    return g_app ? g_app->reachability() : Reachability::NotReachable;
}
RuntimePlatform Application::platform() {
    return g_app ? g_app->platform() : RuntimePlatform::LinuxPlayer;
}
void Application::setTargetFrameRate(int fps) {
    if (g_app) g_app->setTargetFrameRate(fps);
}
bool Application::OpenURL(std::string_view url) { return g_app && g_app->openURL(url); }

}  // namespace bl
