// Application statics over the installed backend. Identity strings are the product's own;
// with no backend installed every request is dropped and reads are empty.
#include <string>

#include "platform/app.h"
#include "platform/core/time.h"
#include "runtime/services/url_check.h"

namespace bl {

namespace {
AppBackend* g_app = nullptr;
}

void Application::install(AppBackend* backend) {
    g_app = backend;
}
AppBackend* Application::installed() {
    return g_app;
}

void Application::Quit() {
    if (g_app) g_app->quit();
}
void Application::KeepScreenAwake(bool on) {
    if (g_app) g_app->setKeepAwake(on);
}
std::string Application::persistentDataPath() {
    return g_app ? g_app->persistentDataPath() : "";
}
std::string Application::productName() {
    return "Brainlane";
}
std::string Application::identifier() {
    return "games.brainlane.app";
}
std::string Application::companyName() {
    return "Brainlane";
}
Reachability Application::internetReachability() {
    return g_app ? g_app->reachability() : Reachability::NotReachable;
}
RuntimePlatform Application::platform() {
    return g_app ? g_app->platform() : RuntimePlatform::LinuxPlayer;
}
void Application::setTargetFrameRate(int fps) {
    if (g_app) g_app->setTargetFrameRate(fps);
}
// Every address the game opens comes through here, so this is where it is checked; a refused
// one is logged without being quoted, since it may hold anything.
bool Application::OpenURL(std::string_view url) {
    if (const std::string_view fault = addressFault(url); !fault.empty()) {
        Debug::Log("Application.OpenURL: refused an address: " + std::string(fault));
        return false;
    }
    return g_app && g_app->openURL(url);
}

}  // namespace bl
