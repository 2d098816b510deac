/*
 * Showing appends, hiding erases by address and reading sweeps out dead labels; each bumps the
 * count only when the list changes.
 */
#include "runtime/ui/label_board.h"

#include <algorithm>

#include "platform/core/game_object.h"

namespace bl {

LabelBoard& LabelBoard::current() {
    static thread_local LabelBoard board;
    return board;
}

void LabelBoard::shown(Component& label, const std::string& text, bool inWorld) {
    // Not checked for duplicates: a label shown twice has two entries, and hidden() erases just
    // the first.
    entries_.push_back({Ref<Component>(label), &text, inWorld});
    ++changes_;
}

void LabelBoard::hidden(const Component& label) {
    const auto it = std::find_if(entries_.begin(), entries_.end(),
                                 [&](const Entry& e) { return e.label.get() == &label; });
    if (it == entries_.end()) return;
    entries_.erase(it);
    ++changes_;
}

const std::vector<LabelBoard::Entry>& LabelBoard::entries() {
    const auto dead =
        std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.label; });
    // Destroyed labels reach the count only here, so call entries() before comparing changes().
    if (dead != entries_.end()) {
        entries_.erase(dead, entries_.end());
        ++changes_;
    }
    return entries_;
}

}  // namespace bl
