// The app backend of headless runs and tests: records quits, keep-awake and opened addresses
// instead of acting on them (the most recent addresses; `urlsDropped` counts older ones).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/app.h"

namespace bl {

class HeadlessApp final : public AppBackend {
  public:
    explicit HeadlessApp(std::string dataPath = {}) : dataPath_(std::move(dataPath)) {}

    void quit() override { quitRequested = true; }
    void setKeepAwake(bool on) override { keepAwake = on; }
    std::string persistentDataPath() const override { return dataPath_; }
    Reachability reachability() const override { return reachable; }
    void setTargetFrameRate(int fps) override { targetFrameRate = fps; }
    bool openURL(std::string_view url) override;
    RuntimePlatform platform() const override { return runningPlatform; }

    bool quitRequested = false;
    bool keepAwake = false;
    int targetFrameRate = -1;
    Reachability reachable = Reachability::ViaLocalAreaNetwork;
    RuntimePlatform runningPlatform = RuntimePlatform::LinuxPlayer;
    std::vector<std::string> openedUrls;
    std::vector<std::string> refusedUrls;
    std::uint64_t urlsDropped = 0;

  private:
    std::string dataPath_;
};

}  // namespace bl
