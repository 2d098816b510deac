// The desktop stand-in for the Android bridge: the UI thread runs each posted task at once,
// and toasts and shares are recorded, with whether a toast came from the UI thread (the most
// recent ones; `dropped` counts older ones).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/android.h"
#include "platform/core/time.h"
#include "runtime/services/recent_log.h"

namespace bl {

class NullAndroid final : public AndroidBackend {
  public:
    struct Toast {
        std::string message;
        ToastLength length = ToastLength::Short;
        bool onUiThread = false;
    };

    bool hasCurrentActivity() const override { return hasActivity; }
    void runOnUiThread(std::function<void()> task) override {
        ++uiTasks;
        onUiThread_ = true;
        task();
        onUiThread_ = false;
    }
    // A desktop run has no toast, so the player reads it in the log instead.
    void showToast(std::string_view message, ToastLength length) override {
        keepRecent(toasts, Toast{std::string(message), length, onUiThread_}, dropped);
        Debug::Log("toast: " + std::string(message));
    }
    void shareText(std::string_view text) override {
        keepRecent(shares, std::string(text), dropped);
    }

    bool hasActivity = true;
    int uiTasks = 0;
    std::vector<Toast> toasts;
    std::vector<std::string> shares;
    std::uint64_t dropped = 0;

  private:
    bool onUiThread_ = false;
};

}  // namespace bl
