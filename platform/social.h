// The social SDK: start-up with a completion callback and app-activation reports. The
// completion callback runs on the main thread.
#pragma once

#include <functional>

namespace bl {

class SocialBackend {
  public:
    virtual ~SocialBackend() = default;
    virtual void init(std::function<void()> done) = 0;
    virtual bool isInitialized() const = 0;
    virtual void activateApp() = 0;
};

class Social {
  public:
    static void Init(std::function<void()> done);
    static bool IsInitialized();
    static void ActivateApp();

    // Null removes it. ScopedInstall (platform/scoped_install.h) pairs the two for a scope.
    static void install(SocialBackend* backend);
    static SocialBackend* installed();
};

}  // namespace bl
