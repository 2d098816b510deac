// The labels on screen now: every enabled text label on an active object, screen or world,
// in the order they came on. Labels add and remove themselves as they are shown and hidden,
// so whoever reads what a player can read (the headless run's label lines, the autopilot)
// walks a few dozen entries instead of every component of the scene. One board per thread,
// like the world that runs on it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/object.h"

namespace bl {

class Component;

class LabelBoard {
  public:
    struct Entry {
        Ref<Component> label;
        const std::string* text = nullptr;  // the label's own text, valid while `label` lives
        bool inWorld = false;               // a world text rather than a screen label
    };

    static LabelBoard& current();

    void shown(Component& label, const std::string& text, bool inWorld);
    void hidden(const Component& label);

    // The live entries; entries of labels destroyed without being hidden are dropped here.
    const std::vector<Entry>& entries();
    // Bumped each time a label comes on or leaves, so a reader can tell the set is the same.
    std::size_t changes() const { return changes_; }

    LabelBoard() { entries_.reserve(kEntriesRoom); }  // a screen's labels, up front

  private:
    static constexpr std::size_t kEntriesRoom = 64;
    std::vector<Entry> entries_;
    std::size_t changes_ = 0;
};

}  // namespace bl
