// A label binder: on a text object, shows the diamond balance, the finish-gate result, the
// brain power or what the level will pay, chosen by the name of the object it sits on. The
// result board's second line is the payout: the gates' result times the factor of the zone
// the runner's brain power will carry it to ("x2.4 = 36"), and "lost = 0" once it is lost.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/arithmetic/win_reward_check.h"
#include "game/race/level_manager.h"
#include "platform/core/game_object.h"
#include "platform/reflection.h"

namespace bl {

class TEXT_Update_Label final : public Behaviour {
  public:
    BL_TYPE(TEXT_Update_Label)
    static constexpr std::string_view kTotalCoin = "Total_Coin_TXT";
    static constexpr std::string_view kWinAnsTotal = "WIN_ANS_TOTAL_TXT";
    static constexpr std::string_view kBrainTotal = "BRAIN_TOTAL_TXT";
    static constexpr std::string_view kTrophyTotal = "LVL_TROPHY_TOTAL_TXT";

    void Update() override;
    static void describe(Fields<TEXT_Update_Label>&) {}

  private:
    // What the payout line is built from: lost (true), or the zone multiplier in `m`.
    bool payoutLost(int& m);
    // What the label was last built from. The values change a few times a level while the
    // label is refreshed every frame, so the text is formatted only when they differ.
    struct Shown {
        bool valid = false;
        std::uint32_t a = 0, b = 0, c = 0;  // the values' bits: NaN compares equal to itself
        std::string text;
    };
    Shown shown_;
    std::string& textFor(std::uint32_t a, std::uint32_t b, std::uint32_t c, bool& stale);
    // The zones, looked up until found: they stand in the same track as the board.
    std::vector<Ref<Win_Reward_Check>> zones_;
    std::vector<Win_Reward_Check*> liveZones_;  // kept between frames: refilled, not reallocated
    Ref<LevelManager> match_;
};

// A float as the labels write it: general format, up to 7 significant digits, so a whole
// value has no decimal point and 10 000 000 or more turns to exponent notation.
std::string labelNumber(float value);

}  // namespace bl
