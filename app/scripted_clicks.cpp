/*
 * Turns command-line text into clicks, hands them out as game time reaches them and presses the
 * matching button. A caller drains nextDue after each frame and passes each path to clickButtonAt.
 * The queue's position only moves forward, so a click that finds no button is not offered again.
 */
#include "app/scripted_clicks.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "app/label_watch.h"
#include "platform/ui.h"
#include "runtime/core/world.h"

namespace bl {

bool parseSimClick(std::string_view text, SimClick& out, std::string& error) {
    // The last '@' splits the text, so a path may hold one: "A@B@2" gives path "A@B" and time 2.
    const std::size_t at = text.rfind('@');
    if (at == std::string_view::npos || at == 0) {
        error = "--click wants PATH@SECONDS, got \"" + std::string(text) + "\"";
        return false;
    }
    const std::string_view time = text.substr(at + 1);
    double seconds = 0.0;
    const auto [end, ec] = std::from_chars(time.data(), time.data() + time.size(), seconds);
    // from_chars stops at the first character it cannot use and accepts "inf" and "nan", hence the
    // tests for full length and finiteness. `out` is written only after they pass.
    if (ec != std::errc{} || end != time.data() + time.size() || !std::isfinite(seconds) ||
        seconds < 0.0) {
        error = "--click wants a time of 0 or more seconds after '@', got \"" + std::string(time) +
                "\"";
        return false;
    }
    out.path = std::string(text.substr(0, at));
    out.at = seconds;
    return true;
}

ClickQueue::ClickQueue(std::vector<SimClick> clicks) : clicks_(std::move(clicks)) {
    std::stable_sort(clicks_.begin(), clicks_.end(),
                     [](const SimClick& a, const SimClick& b) { return a.at < b.at; });
}

const SimClick* ClickQueue::nextDue(double now, double step) {
    // At 60 frames a second half a step is about 0.008 s, so a click at 2.005 is due in the frame
    // ending at 2.0.
    if (next_ >= clicks_.size() || !(clicks_[next_].at <= now + step / 2)) return nullptr;
    return &clicks_[next_++];
}

bool clickButtonAt(World& world, const std::string& path) {
    for (const auto& o : world.objects()) {
        // An object at the path without a Button does not end the search; the first one with a
        // Button decides the result.
        if (!o->activeInHierarchy() || objectPath(o->transform()) != path) continue;
        if (Button* b = o->getComponent<Button>()) return b->click();
    }
    return false;
}

}  // namespace bl
