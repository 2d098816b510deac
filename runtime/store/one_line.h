// Error text for the store's callers is one line: a path or SQLite message carrying a control
// character (a newline in a folder name, say) must not split it.
#pragma once

#include <string>

namespace bl {

inline std::string oneLine(std::string text) {
    for (char& c : text) {
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) c = '?';
    }
    return text;
}

}  // namespace bl
