// The kind of value the game reads each of its settings-store keys as. The game declares its
// keys when its types are registered; a tool that writes the store for a person (prefs) reads
// the kinds back and refuses a value of the other kind, which would read as 0 in the game and
// be overwritten by its next write. A key nobody declared takes either kind.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace bl {

enum class KeyKind : unsigned char { Int, Float };

class StoreKeys {
  public:
    // A second declaration of a key keeps the first.
    static void declare(std::string_view key, KeyKind kind) { table().emplace(key, kind); }
    static std::optional<KeyKind> kindOf(std::string_view key) {
        const auto& t = table();
        const auto it = t.find(key);
        if (it == t.end()) return std::nullopt;
        return it->second;
    }

  private:
    static std::map<std::string, KeyKind, std::less<>>& table() {
        static std::map<std::string, KeyKind, std::less<>> keys;
        return keys;
    }
};

}  // namespace bl
