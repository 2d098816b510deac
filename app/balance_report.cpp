/*
 * Counts level results into two sets of tallies, one keyed by level and one by slot, and writes
 * both as JSON tables of the same shape. Rewards and leads are kept as histograms, so the median
 * can be worked out when the report is written, without storing every result.
 */
#include "app/balance_report.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace bl {

void BalanceReport::add(const LevelResult& level) {
    // Each result goes into both tables; operator[] creates a zeroed tally the first time a key is
    // seen.
    for (Tally* t : {&byLevel_[level.level], &bySlot_[level.slot]}) {
        ++t->played;
        if (level.won) ++t->won;
        ++t->rewards[level.reward];
        if (const std::optional<double> lead = level.lead())
            ++t->leads[std::lround(*lead * 1000.0)];
    }
}

namespace {

// The median of a histogram, the mean of the two middle values for an even count; null when empty.
nlohmann::ordered_json median(const std::map<long, long>& h) {
    // With one lead of 1000 and one of 2001, n is 2, the middle values are items 0 and 1, their
    // mean 1500.5 rounds to 1501, and the result is 1.501 seconds. An odd count picks the same
    // item twice.
    long n = 0;
    for (const auto& [v, k] : h) n += k;
    if (n == 0) return nullptr;
    const auto nth = [&](long i) {
        for (const auto& [v, k] : h) {
            if (i < k) return v;
            i -= k;
        }
        return h.rbegin()->first;
    };
    const double m =
        (static_cast<double>(nth((n - 1) / 2)) + static_cast<double>(nth(n / 2))) / 2.0;
    return std::round(m) / 1000.0;
}

}  // namespace

std::string BalanceReport::json(const std::string& autopilot) const {
    auto table = [](const std::map<int, Tally>& m, const char* key) {
        nlohmann::ordered_json rows = nlohmann::ordered_json::array();
        for (const auto& [k, t] : m) {
            nlohmann::ordered_json row;
            row[key] = k;
            row["played"] = t.played;
            row["won"] = t.won;
            row["win_rate"] =
                t.played ? static_cast<double>(t.won) / static_cast<double>(t.played) : 0.0;
            nlohmann::ordered_json hist = nlohmann::ordered_json::object();
            // The ordered object keeps the map's numeric order, so "9" stays before "10".
            for (const auto& [reward, n] : t.rewards) hist[std::to_string(reward)] = n;
            row["reward_histogram"] = hist;
            row["lead_s_median"] = median(t.leads);
            rows.push_back(row);
        }
        return rows;
    };
    nlohmann::ordered_json out;
    out["autopilot"] = autopilot;
    out["runs"] = runs_;
    out["by_level"] = table(byLevel_, "level");
    out["by_slot"] = table(bySlot_, "slot");
    return out.dump(2) + "\n";
}

}  // namespace bl
