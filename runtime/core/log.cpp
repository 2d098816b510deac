/*
 * Holds the one sink that log lines go to. Nested captures must end in reverse order, since each
 * puts back the sink it found.
 */
#include "runtime/core/log.h"

#include "platform/core/time.h"

namespace bl {

namespace {
LogSink& sink() {
    static LogSink s;
    return s;
}
}  // namespace

LogSink setLogSink(LogSink s) {
    LogSink old = std::move(sink());
    sink() = std::move(s);
    return old;
}

void Debug::Log(std::string_view line) {
    if (sink()) sink()(line);
}

// lines_ is declared before previous_, so it already exists when the sink that fills it is
// installed.
LogCapture::LogCapture()
    : previous_(setLogSink([this](std::string_view l) { lines_.emplace_back(l); })) {}

LogCapture::~LogCapture() {
    setLogSink(std::move(previous_));
}

bool LogCapture::contains(std::string_view fragment) const {
    for (const auto& l : lines_)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace bl
