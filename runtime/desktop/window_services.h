// What the phone would show for the game's services, shown in the window instead: a toast
// becomes a notice on screen, a shared text goes to the clipboard, an address the game may
// open goes to the desktop's browser, and each says so on screen. They wrap the recording
// stand-ins, which still keep every request.
#pragma once

#include <string>

#include "platform/android.h"
#include "platform/app.h"

namespace bl {

// The one line of text shown over the widgets for a while (frames, so a fixed-step run shows
// the same thing on every machine).
class ScreenNotice {
  public:
    static constexpr int kFrames = 150;  // 2.5 s at 60 frames a second
    void show(std::string text, int frames = kFrames) {
        text_ = std::move(text);
        framesLeft_ = frames;
    }
    // Counts one drawn frame; empty once the notice has had its time.
    const std::string& frame() {
        if (framesLeft_ > 0) --framesLeft_;
        if (framesLeft_ == 0) text_.clear();
        return text_;
    }
    const std::string& text() const { return text_; }

  private:
    std::string text_;
    int framesLeft_ = 0;
};

class WindowAndroid final : public AndroidBackend {
  public:
    WindowAndroid(AndroidBackend& inner, ScreenNotice& notice) : inner_(inner), notice_(notice) {}
    bool hasCurrentActivity() const override { return inner_.hasCurrentActivity(); }
    void runOnUiThread(std::function<void()> task) override {
        inner_.runOnUiThread(std::move(task));
    }
    void showToast(std::string_view message, ToastLength length) override;
    void shareText(std::string_view text) override;

  private:
    AndroidBackend& inner_;
    ScreenNotice& notice_;
};

class WindowApp final : public AppBackend {
  public:
    WindowApp(AppBackend& inner, ScreenNotice& notice) : inner_(inner), notice_(notice) {}
    void quit() override { inner_.quit(); }
    void setKeepAwake(bool on) override { inner_.setKeepAwake(on); }
    std::string persistentDataPath() const override { return inner_.persistentDataPath(); }
    Reachability reachability() const override { return inner_.reachability(); }
    void setTargetFrameRate(int fps) override { inner_.setTargetFrameRate(fps); }
    // Only an address the stand-in accepts (its https and host checks) reaches the browser.
    bool openURL(std::string_view url) override;
    RuntimePlatform platform() const override { return inner_.platform(); }

  private:
    AppBackend& inner_;
    ScreenNotice& notice_;
};

// The words the window shows for a share and for an address opened or not.
inline constexpr const char* kSharedNotice = "SHARE TEXT COPIED TO THE CLIPBOARD";
inline constexpr const char* kShareFailedNotice = "COULD NOT COPY THE SHARE TEXT";
inline constexpr const char* kOpenedNotice = "OPENED IN YOUR BROWSER";
inline constexpr const char* kNoBrowserNotice = "NO BROWSER COULD OPEN THE PAGE";

}  // namespace bl
