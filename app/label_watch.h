// Watches the labels a player can read (screen texts and world texts on active objects) and
// reports each change once: screen labels first, then world texts, each in the order they came
// on screen. It reads the label board, so a look costs a few dozen string compares.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace bl {

class Component;

class LabelWatch {
  public:
    using Report = std::function<void(std::string_view path, std::string_view text)>;
    // Calls `report` for every label that appeared or whose text differs from the last look.
    void look(const Report& report);

  private:
    struct Seen {
        std::uint32_t generation = 0;
        std::string text;
    };
    void check(Component& label, const std::string& text, const Report& report);
    // Keyed by handle slot; the generation tells a reused slot from the label seen before.
    std::unordered_map<std::uint32_t, Seen> seen_;
};

// "Canvas/LevelPanel/Level_Text": the object's path from its root, for output lines.
std::string objectPath(const Component& c);

}  // namespace bl
