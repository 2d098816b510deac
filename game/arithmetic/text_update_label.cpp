#include "game/arithmetic/text_update_label.h"

#include <cstdio>

#include "game/common/keys.h"
#include "game/level/play_area.h"
#include "game/level/zone_payout.h"
#include "game/race/level_manager.h"
#include "game/runner/player.h"
#include "platform/core/scene.h"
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
    if (Label* label = o.getComponent<Label>()) label->text = text;
}

}  // namespace

void TEXT_Update_Label::Update() {
    GameObject& o = gameObject();
    const std::string& name = o.name;
    // Outside the game scene there is no level controller; those labels keep their text
    // rather than reading through a missing one.
    const playArea* level = playArea::instance.get();
    if (name == kTotalCoin)
        show<Text>(o, std::to_string(level ? level->ShownDiamonds() : Settings::GetInt(keys::TOTAL_DIAMOND)));
    if (name == kWinAnsTotal && level) show<TextMesh>(o, std::to_string(level->WIN_ANS_TOTAL));
    if (name == kBrainTotal && level) show<Text>(o, labelNumber(level->Cur_Brain_Power));
    if (name == kTrophyTotal && level) show<TextMesh>(o, payoutText());
}

std::string TEXT_Update_Label::payoutText() {
    const playArea& level = *playArea::instance;
    if (!match_) match_ = FindObjectOfType<LevelManager>();
    const Player* runner = match_ ? match_->GetPlayer() : nullptr;
    if (runner && runner->isGameOver && !runner->isWin) return "lost = 0";
    if (zones_.empty())
        for (Win_Reward_Check* z : zonesAlongTrack()) zones_.push_back(*z);
    std::vector<Win_Reward_Check*> zones;
    for (const Ref<Win_Reward_Check>& z : zones_)
        if (z) zones.push_back(z.get());
    const int m = zoneMultiplierFor(zones, level.Cur_Brain_Power, level.Cur_Reward_Multiply);
    return "x" + labelNumber(zoneFactor(m)) + " = " + std::to_string(zonePayout(level.WIN_ANS_TOTAL, m));
}

}  // namespace bl
