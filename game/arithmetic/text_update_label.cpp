/*
 * Refreshes a text object on every update by matching the object's name against the header's
 * constants and writing the chosen value into its Text or TextMesh.
 */
#include "game/arithmetic/text_update_label.h"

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
    // An object without the requested label component is left as it is.
    if (Label* label = o.getComponent<Label>()) label->text = text;
}

}  // namespace

void TEXT_Update_Label::Update() {
    GameObject& o = gameObject();
    const std::string& name = o.name;
    // Outside the game scene there is no level controller; those labels keep their text
    // rather than reading through a missing one.
    const playArea* level = playArea::instance.get();
    // The diamond label is the one with a fallback: with no level controller it shows the stored
    // balance instead.
    if (name == kTotalCoin)
        show<Text>(o, std::to_string(level ? level->ShownDiamonds() : Settings::GetInt(keys::TOTAL_DIAMOND)));
    if (name == kWinAnsTotal && level) show<TextMesh>(o, std::to_string(level->WIN_ANS_TOTAL));
    if (name == kBrainTotal && level) show<Text>(o, labelNumber(level->Cur_Brain_Power));
    if (name == kTrophyTotal && level) {
        const float power = level->Cur_Brain_Power;
        // Power 2.5 with a result of 4 shows "= 10"; at zero or negative power the result stands
        // alone, as "= 4".
        const std::string total = power > 0.0f
                                      ? labelNumber(power * static_cast<float>(level->WIN_ANS_TOTAL))
                                      : std::to_string(level->WIN_ANS_TOTAL);
        show<TextMesh>(o, "= " + total);
    }
}

}  // namespace bl
