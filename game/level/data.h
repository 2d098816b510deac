// The player's save record: the last level reached and the coins held. A new record is all
// zero; the field order is part of the save format.
#pragma once

#include <cstdint>

namespace bl {

class Data {
  public:
    void SetLastLevel(std::int32_t level) { lastLevel_ = level; }
    std::int32_t GetLastLevel() const { return lastLevel_; }
    void SetCoins(std::int32_t coins) { coins_ = coins; }
    std::int32_t GetCoins() const { return coins_; }

    bool operator==(const Data&) const = default;

  private:
    std::int32_t lastLevel_ = 0;
    std::int32_t coins_ = 0;
};

}  // namespace bl
