// A float written as a number, the one form the game shows and logs: the general format with
// up to seven significant digits, so a whole value has no decimal point (3 is "3", 2.5 is
// "2.5") and a value of ten million or more switches to exponent notation ("1E+07").
#pragma once

#include <cstdio>
#include <string>

namespace bl {

inline std::string numberText(float value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(value));
    return buf;
}

}  // namespace bl
