#include "game/arithmetic/text_update_label.h"

#include <bit>
#include <cstdio>

#include "game/common/keys.h"
#include "game/level/play_area.h"
#include "platform/settings.h"
#include "platform/ui.h"

namespace bl {

std::string labelNumber(float value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(value));
    return buf;
}

namespace {

template <class Label>
void show(GameObject& o, const std::string& text) {
    // Assigned only when it differs, so an unchanged label costs a comparison.
    if (Label* label = o.getComponent<Label>(); label && label->text != text) label->text = text;
}

std::uint32_t bitsOf(float v) { return std::bit_cast<std::uint32_t>(v); }
std::uint32_t bitsOf(int v) { return static_cast<std::uint32_t>(v); }

}  // namespace

std::string& TEXT_Update_Label::textFor(std::uint32_t a, std::uint32_t b, bool& stale) {
    stale = !shown_.valid || shown_.a != a || shown_.b != b;
    if (stale) {
        shown_.valid = true;
        shown_.a = a;
        shown_.b = b;
    }
    return shown_.text;
}

void TEXT_Update_Label::Update() {
    GameObject& o = gameObject();
    const std::string& name = o.name;
    // Outside the game scene there is no level controller; those labels keep their text
    // rather than reading through a missing one.
    const playArea* level = playArea::instance.get();
    bool stale = false;
    if (name == kTotalCoin) {
        const int coins = level ? level->ShownDiamonds() : Settings::GetInt(keys::TOTAL_DIAMOND);
        std::string& text = textFor(bitsOf(coins), 0, stale);
        if (stale) text = std::to_string(coins);
        show<Text>(o, text);
    }
    if (name == kWinAnsTotal && level) {
        std::string& text = textFor(bitsOf(level->WIN_ANS_TOTAL), 0, stale);
        if (stale) text = std::to_string(level->WIN_ANS_TOTAL);
        show<TextMesh>(o, text);
    }
    if (name == kBrainTotal && level) {
        std::string& text = textFor(bitsOf(level->Cur_Brain_Power), 0, stale);
        if (stale) text = labelNumber(level->Cur_Brain_Power);
        show<Text>(o, text);
    }
    if (name == kTrophyTotal && level) {
        const float power = level->Cur_Brain_Power;
        std::string& text = textFor(bitsOf(power), bitsOf(level->WIN_ANS_TOTAL), stale);
        if (stale)
            text = "= " + (power > 0.0f ? labelNumber(power * static_cast<float>(level->WIN_ANS_TOTAL))
                                        : std::to_string(level->WIN_ANS_TOTAL));
        show<TextMesh>(o, text);
    }
}

}  // namespace bl
