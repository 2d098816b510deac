/*
 * Gathers level results into one tally per level number and one per slot, then prints both tables
 * as JSON.
 */
#include "app/balance_report.h"

#include <nlohmann/json.hpp>

namespace bl {

void BalanceReport::add(const LevelResult& level) {
    // Each result counts once in both maps; a key not met before starts from a zeroed Tally.
    for (Tally* t : {&byLevel_[level.level], &bySlot_[level.slot]}) {
        ++t->played;
        if (level.won) ++t->won;
        ++t->rewards[level.reward];
    }
}

std::string BalanceReport::json(const std::string& autopilot) const {
    auto table = [](const std::map<int, Tally>& m, const char* key) {
        nlohmann::ordered_json rows = nlohmann::ordered_json::array();
        for (const auto& [k, t] : m) {
            nlohmann::ordered_json row;
            row[key] = k;
            row["played"] = t.played;
            row["won"] = t.won;
            // 3 won of 4 played gives 0.75; the guard avoids dividing by zero.
            row["win_rate"] = t.played ? static_cast<double>(t.won) / static_cast<double>(t.played) : 0.0;
            nlohmann::ordered_json hist = nlohmann::ordered_json::object();
            // JSON object keys must be text; rows and rewards come out ascending, as std::map
            // keeps them.
            for (const auto& [reward, n] : t.rewards) hist[std::to_string(reward)] = n;
            row["reward_histogram"] = hist;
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
