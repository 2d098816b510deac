/*
 * Formats a finished level and the totals of a run as text that ends in a newline, either as JSON
 * or as a plain line. Both functions build strings and write nothing themselves, so the caller
 * picks the stream. The plain level line takes its middle part from levelText, while the JSON one
 * spells out its fields here.
 */
#include "app/level_lines.h"

#include <cstdio>

#include "pilot/level_referee.h"

namespace bl {

std::string levelLine(const LevelResult& l, bool json, const std::uint64_t* seed,
                      std::optional<MemoryNow> memory) {
    char buf[512];
    char tail[128] = "";
    if (json) {
        // Each piece brings its own separator. With seed 7 the line opens as {"seed": 7, and the
        // fixed fields follow without a leading comma; with a null `seed` it opens with the bare
        // brace.
        std::string s = seed ? "{\"seed\": " + std::to_string(*seed) + ", " : "{";
        // The three times go in through an unquoted %s, so a missing one becomes a JSON null and
        // not a string.
        std::snprintf(
            buf, sizeof buf,
            "\"level\": %d, \"slot\": %d, \"shown\": %d, \"result\": \"%s\", \"reward\": %d, "
            "\"video\": %d, \"free_diamonds\": %d, \"spent\": %d, "
            "\"diamonds\": %d, \"brain\": %d, \"right\": %d, \"wrong\": %d, \"frames\": %ld, "
            "\"finish_s\": %s, \"opponent_finish_s\": %s, \"lead_s\": %s",
            l.level, l.slot, l.shown, l.won ? "won" : "lost", l.reward, l.video, l.freeDiamonds,
            l.spent, l.diamonds, l.brain, l.right, l.wrong, l.frames,
            secondsText(l.finish, "null").c_str(), secondsText(l.opponentFinish, "null").c_str(),
            secondsText(l.lead(), "null").c_str());
        // The tail starts with a comma and stays empty without memory figures, so the return below
        // can append it in both cases.
        if (memory)
            std::snprintf(tail, sizeof tail,
                          ", \"rss_kb\": %llu, \"anon_kb\": %llu, \"heap_bytes\": %llu",
                          static_cast<unsigned long long>(memory->resident.totalKb),
                          static_cast<unsigned long long>(memory->resident.anonymousKb),
                          static_cast<unsigned long long>(memory->heapBytes));
        return s + buf + tail + "}\n";
    }
    const std::string text = levelText(l);
    if (memory)
        std::snprintf(tail, sizeof tail, ", resident %llu kB (%llu kB anonymous), heap %llu bytes",
                      static_cast<unsigned long long>(memory->resident.totalKb),
                      static_cast<unsigned long long>(memory->resident.anonymousKb),
                      static_cast<unsigned long long>(memory->heapBytes));
    return (seed ? "seed " + std::to_string(*seed) + " " : std::string()) + text + tail + "\n";
}

std::string summaryLine(long won, long lost, long diamonds, double sim, double wall, bool json) {
    // A wall time of zero gives speed 0, since a division would print inf or nan, which JSON has
    // no way to write. 30 s of game in 0.5 s gives 60.
    const double speed = wall > 0 ? sim / wall : 0.0;
    char buf[256];
    if (json)
        std::snprintf(
            buf, sizeof buf,
            "{\"summary\": {\"won\": %ld, \"lost\": %ld, \"diamonds\": %ld, \"sim_seconds\": %.3f, "
            "\"wall_seconds\": %.3f, \"speed\": %.1f}}\n",
            won, lost, diamonds, sim, wall, speed);
    else
        std::snprintf(buf, sizeof buf,
                      "summary: won %ld, lost %ld, diamonds %ld, %.1f s of game in %.3f s (%.0fx "
                      "real time)\n",
                      won, lost, diamonds, sim, wall, speed);
    return buf;
}

}  // namespace bl
