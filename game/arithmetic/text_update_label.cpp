/*
 * Refreshes a text object every frame from the level controller or the settings store, the
 * object's name deciding which value it shows. Update picks the source, textFor compares its
 * values with those of the last build, and only a difference leads to new formatting. The payout
 * branch goes through payoutLost first, which works out the multiplier from the zones on the
 * track.
 */
#include "game/arithmetic/text_update_label.h"

#include <bit>

#include "game/common/keys.h"
#include "game/level/play_area.h"
#include "game/level/zone_payout.h"
#include "game/race/level_manager.h"
#include "game/runner/player.h"
#include "platform/core/scene.h"
#include "platform/number_text.h"
#include "platform/settings.h"
#include "platform/ui.h"

namespace bl {

std::string labelNumber(float value) {
    return numberText(value);
}

namespace {

template <class Label>
void show(GameObject& o, const std::string& text) {
    // Assigned only when it differs, so an unchanged label costs a comparison.
    if (Label* label = o.getComponent<Label>(); label && label->text != text) label->text = text;
}

std::uint32_t bitsOf(float v) {
    return std::bit_cast<std::uint32_t>(v);
}
std::uint32_t bitsOf(int v) {
    return static_cast<std::uint32_t>(v);
}

}  // namespace

// Records the new values before the text exists, so a caller that gets stale set must fill the
// returned string at once; otherwise the old text would pass for current on the next call.
std::string& TEXT_Update_Label::textFor(std::uint32_t a, std::uint32_t b, std::uint32_t c,
                                        bool& stale) {
    stale = !shown_.valid || shown_.a != a || shown_.b != b || shown_.c != c;
    if (stale) {
        shown_.valid = true;
        shown_.a = a;
        shown_.b = b;
        shown_.c = c;
    }
    return shown_.text;
}

void TEXT_Update_Label::Update() {
    GameObject& o = gameObject();
    const std::string& name = o.name;
    // Outside the game scene there is no level controller; those labels keep their text
    // rather than reading through a missing one.
    const playArea* level = playArea::instance.get();
    // The four names differ, so at most one branch below runs for an object and the single cached
    // entry is enough.
    bool stale = false;
    if (name == kTotalCoin) {
        // The stored balance stands in when there is no level, so this label also works outside
        // the game scene.
        const int coins = level ? level->ShownDiamonds() : Settings::GetInt(keys::TOTAL_DIAMOND);
        std::string& text = textFor(bitsOf(coins), 0, 0, stale);
        if (stale) text = std::to_string(coins);
        show<Text>(o, text);
    }
    if (name == kWinAnsTotal && level) {
        std::string& text = textFor(bitsOf(level->WIN_ANS_TOTAL), 0, 0, stale);
        if (stale) text = std::to_string(level->WIN_ANS_TOTAL);
        show<TextMesh>(o, text);
    }
    if (name == kBrainTotal && level) {
        std::string& text = textFor(bitsOf(level->Cur_Brain_Power), 0, 0, stale);
        if (stale) text = labelNumber(level->Cur_Brain_Power);
        show<Text>(o, text);
    }
    if (name == kTrophyTotal && level) {
        int m = 0;
        const bool lost = payoutLost(m);
        // A lost run leaves m at 0, so the lost flag is part of the comparison: without it, a
        // change between lost and a multiplier of 0 would keep the old text.
        std::string& text = textFor(bitsOf(m), bitsOf(level->WIN_ANS_TOTAL), lost ? 1u : 0u, stale);
        if (stale)
            text = lost ? std::string("lost = 0")
                        : "x" + labelNumber(zoneFactor(m)) + " = " +
                              std::to_string(zonePayout(level->WIN_ANS_TOTAL, m));
        show<TextMesh>(o, text);
    }
}

// The caller must have checked playArea::instance, which is dereferenced here untested. On true, m
// is left as it was.
bool TEXT_Update_Label::payoutLost(int& m) {
    const playArea& level = *playArea::instance;
    if (!match_) match_ = FindObjectOfType<LevelManager>();
    const Player* runner = match_ ? match_->GetPlayer() : nullptr;
    if (runner && runner->isGameOver && !runner->isWin) return true;
    if (zones_.empty())
        for (Win_Reward_Check* z : zonesAlongTrack()) zones_.push_back(*z);
    liveZones_.clear();
    // Refs that test empty are left out, because zoneMultiplierFor dereferences every pointer it
    // is given.
    for (const Ref<Win_Reward_Check>& z : zones_)
        if (z) liveZones_.push_back(z.get());
    m = zoneMultiplierFor(liveZones_, level.Cur_Brain_Power, level.Cur_Reward_Multiply);
    return false;
}

}  // namespace bl
