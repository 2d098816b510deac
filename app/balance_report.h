// The balancing report: for each level of a run (first, second, ...) and for each level slot,
// how often it was won, which rewards it paid and how far ahead the player crossed the line, over
// every seed that played it. Merging is by addition, so the figures do not depend on how the seeds
// were split among workers.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/level_run.h"

namespace bl {

class BalanceReport {
  public:
    void add(const LevelResult& level);
    void addRun() { ++runs_; }
    // The report as JSON text, keys in a fixed order.
    std::string json(const std::string& autopilot) const;

  private:
    struct Tally {
        long played = 0, won = 0;
        std::map<int, long> rewards;  // reward -> how many levels paid it
        // Leads at the finish (when both runners crossed), in thousandths of a second so that
        // merging stays exact; seconds -> how many levels.
        std::map<long, long> leads;
    };
    long runs_ = 0;
    std::map<int, Tally> byLevel_, bySlot_;
};

}  // namespace bl
