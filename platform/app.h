// App-level services: quitting, keeping the screen awake, the data folder, identity and
// reachability. The front end installs a backend; the headless one records every request.
#pragma once

#include <string>
#include <string_view>

namespace bl {

enum class Reachability { NotReachable, ViaCarrierData, ViaLocalAreaNetwork };
enum class RuntimePlatform { LinuxPlayer, Android, IPhonePlayer };

class AppBackend {
  public:
    virtual ~AppBackend() = default;
    virtual void quit() = 0;
    virtual void setKeepAwake(bool on) = 0;
    virtual std::string persistentDataPath() const = 0;
    virtual Reachability reachability() const = 0;
    virtual void setTargetFrameRate(int fps) = 0;
    // Reached only through Application::OpenURL, which lets through the game's own https
    // addresses alone (runtime/services/url_check.h); false when nothing was opened.
    virtual bool openURL(std::string_view url) = 0;
    // Desktop builds run as themselves; a test may stand in for a phone.
    virtual RuntimePlatform platform() const { return RuntimePlatform::LinuxPlayer; }
};

class Application {
  public:
    static void Quit();
    static void KeepScreenAwake(bool on);
    static std::string persistentDataPath();
    static std::string productName();
    static std::string identifier();
    static std::string companyName();
    static Reachability internetReachability();
    static RuntimePlatform platform();
    static void setTargetFrameRate(int fps);
    static bool OpenURL(std::string_view url);

    // Null removes it. ScopedInstall (platform/scoped_install.h) pairs the two for a scope.
    static void install(AppBackend* backend);
    static AppBackend* installed();
};

}  // namespace bl
