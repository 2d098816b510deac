/*
 * Turns the search part of an address into a PageOptions by cutting it at each '&', splitting each
 * piece at its first '=' and matching the key exactly, with no percent-decoding. Numeric values go
 * through one range-checked helper. The first fault ends the parse with a message that starts with
 * '?' and the key, except for the final check that spans two options.
 */
#include "app/web/page_options.h"

#include <charconv>

namespace bl {

namespace {

// The whole text must be the number: from_chars stops at the first character it cannot use, so
// "12x" leaves `end` short and fails, as does a leading '+' or space. `out` changes only on
// success. Unless T is given, `low`, `high` and `out` must share one type.
template <typename T>
bool number(std::string_view text, T low, T high, T& out) {
    T v{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < low || v > high) return false;
    out = v;
    return true;
}

}  // namespace

bool parsePageOptions(std::string_view query, PageOptions& options, std::string& error) {
    if (!query.empty() && query.front() == '?') query.remove_prefix(1);
    // Filled here and copied out at the end, so a refused query leaves the caller's options as
    // they were. A repeated key overwrites the earlier value.
    PageOptions o;
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view part = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        if (part.empty()) continue;
        const std::size_t eq = part.find('=');
        const std::string_view key = part.substr(0, eq);
        const bool hasValue = eq != std::string_view::npos;
        const std::string_view value = hasValue ? part.substr(eq + 1) : std::string_view();
        const std::string name = "?" + std::string(key);
        // Tested before the missing-value branch because this key is complete without a value.
        // "fixed-step=" is still refused: its value is present but empty.
        if (key == "fixed-step") {
            if (hasValue && value != "1" && value != "true") {
                error = name + ": takes no value (got \"" + std::string(value) + "\")";
                return false;
            }
            o.fixedStep = true;
        } else if (!hasValue || value.empty()) {
            if (key == "autopilot" || key == "levels" || key == "seed" ||
                key == "frames-per-tick" || key == "frames")
                error = name + ": needs a value";
            else
                error = name +
                        ": unknown option (autopilot, fixed-step, levels, seed, frames-per-tick, "
                        "frames)";
            return false;
        } else if (key == "autopilot") {
            o.autopilot = autopilotKindNamed(value);
            if (!o.autopilot) {
                error = name + ": " + std::string(value) + " is not skilled, random or idle";
                return false;
            }
        } else if (key == "levels") {
            if (!number(value, 1, 100000, o.levels)) {
                error =
                    name + ": " + std::string(value) + " is not a whole number from 1 to 100000";
                return false;
            }
        } else if (key == "seed") {
            if (!number<std::uint64_t>(value, 0, UINT64_MAX, o.seed)) {
                error = name + ": " + std::string(value) + " is not a whole number of 0 or more";
                return false;
            }
        } else if (key == "frames-per-tick") {
            if (!number(value, 1, 64, o.framesPerTick)) {
                error = name + ": " + std::string(value) + " is not a whole number from 1 to 64";
                return false;
            }
        } else if (key == "frames") {
            if (!number(value, 1L, 1000000000L, o.frames)) {
                error = name + ": " + std::string(value) +
                        " is not a whole number from 1 to 1000000000";
                return false;
            }
        } else {
            error =
                name +
                ": unknown option (autopilot, fixed-step, levels, seed, frames-per-tick, frames)";
            return false;
        }
    }
    // Checked after the loop so the order of the two parameters does not matter.
    if (o.framesPerTick > 1 && !o.fixedStep) {
        error = "?frames-per-tick: needs fixed-step (several steps a frame are fixed steps)";
        return false;
    }
    options = o;
    return true;
}

}  // namespace bl
