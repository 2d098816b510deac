// A label binder: on a text object, shows the diamond balance, the finish-gate result, the
// brain power or the level's trophy total, chosen by the name of the object it sits on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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
    // What the label was last built from. The values change a few times a level while the
    // label is refreshed every frame, so the text is formatted only when they differ.
    struct Shown {
        bool valid = false;
        std::uint32_t a = 0, b = 0;  // the values' bits: NaN compares equal to itself
        std::string text;
    };
    Shown shown_;
    std::string& textFor(std::uint32_t a, std::uint32_t b, bool& stale);
};

// A float as the labels write it: general format, up to 7 significant digits, so a whole
// value has no decimal point and 10 000 000 or more turns to exponent notation.
std::string labelNumber(float value);

}  // namespace bl
