// The few Android services the game reaches through the engine's bridge: the current activity,
// its UI thread, the short toast and the share sheet for a plain text. The desktop stand-in
// records what a phone would have shown.
#pragma once

#include <functional>
#include <string_view>

namespace bl {

enum class ToastLength { Short = 0, Long = 1 };

class AndroidBackend {
  public:
    virtual ~AndroidBackend() = default;
    virtual bool hasCurrentActivity() const = 0;
    virtual void runOnUiThread(std::function<void()> task) = 0;
    // UI thread only.
    virtual void showToast(std::string_view message, ToastLength length) = 0;
    // The system share sheet with a plain-text message.
    virtual void shareText(std::string_view text) = 0;
};

class Android {
  public:
    static bool HasCurrentActivity();
    // Without a backend the task is dropped.
    static void RunOnUiThread(std::function<void()> task);
    static void ShowToast(std::string_view message, ToastLength length);
    static void ShareText(std::string_view text);

    // Null removes it. ScopedInstall (platform/scoped_install.h) pairs the two for a scope.
    static void install(AndroidBackend* backend);
    static AndroidBackend* installed();
};

}  // namespace bl
