// Where the game's debug log lines go. Front ends pick a sink; tests capture lines to assert
// on them.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bl {

using LogSink = std::function<void(std::string_view)>;
// Replaces the sink (null drops lines) and returns the previous one.
LogSink setLogSink(LogSink sink);

// Collects every line logged while it lives; restores the previous sink after.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view fragment) const;

  private:
    std::vector<std::string> lines_;
    LogSink previous_;
};

}  // namespace bl
