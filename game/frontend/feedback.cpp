/*
 * Drives HUD feedback by polling the level, the finish line and the runner's skins in LateUpdate
 * and comparing them with what was last seen. The brain-power and banner labels store the time of
 * an event and show it until showFor has passed. The diamond label instead moves a shown count
 * towards its target, with countStep fixing the pace and countTowards making each frame's move.
 */
#include "game/frontend/feedback.h"

#include <cmath>
#include <cstdlib>

#include "game/common/keys.h"
#include "game/level/play_area.h"
#include "game/race/finish_line.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/settings.h"

namespace bl {

namespace {
void setText(GameObject& g, const std::string& s, const Color* c = nullptr) {
    if (Text* t = g.getComponent<Text>()) {
        if (t->text != s) t->text = s;
        if (c) t->color = *c;
    }
}
}  // namespace

// Takes the current power as the baseline, so the starting value is not announced as a change. If
// the level does not exist yet, LateUpdate takes the baseline on the first frame that has one.
void Brain_Change_Feedback::Start() {
    if (playArea::instance) {
        last_ = playArea::instance->Cur_Brain_Power;
        known_ = true;
    }
    setText(gameObject(), "");
    if (flash) flash->color.a = 0.0f;
}

void Brain_Change_Feedback::LateUpdate() {
    const playArea* level = playArea::instance.get();
    if (!level) return;
    const float now = Time::time();
    const float power = level->Cur_Brain_Power;
    if (!known_) {
        last_ = power;
        known_ = true;
    }
    if (power != last_) {
        const long change = std::lround(power - last_);
        loss_ = change < 0;
        // A loss needs no added sign because std::to_string writes the minus: 5 to 4 shows "-1", 4
        // to 5 shows "+1".
        setText(gameObject(), (loss_ ? "" : "+") + std::to_string(change),
                loss_ ? &lossColor : &gainColor);
        shownAt_ = now;
        last_ = power;
    }
    // A negative shownAt_ means nothing has been shown yet; the age then counts as expired, which
    // keeps the label blank and the flash clear.
    const float age = shownAt_ < 0.0f ? showFor : now - shownAt_;
    if (age >= showFor) setText(gameObject(), "");
    // Fades in a straight line from 0.35: with showFor at 0.9, the alpha is 0.175 after 0.45
    // seconds. A gain during the fade clears loss_ and ends the flash at once.
    if (flash) flash->color.a = loss_ && age < showFor ? 0.35f * (1.0f - age / showFor) : 0.0f;
}

void Brain_Change_Feedback::describe(Fields<Brain_Change_Feedback>& f) {
    f.field("showFor", &Brain_Change_Feedback::showFor)
        .field("gainColor", &Brain_Change_Feedback::gainColor)
        .field("lossColor", &Brain_Change_Feedback::lossColor)
        .field("flash", &Brain_Change_Feedback::flash);
}

void Finish_Banner::LateUpdate() {
    if (!line_) line_ = FindObjectOfType<FinishLine>();
    const bool won = line_ && line_->gameFinished && line_->isPlayerWinner;
    // Only the first winning frame is stamped, and nothing here resets it, so the banner appears
    // once per instance.
    if (won && crossedAt_ < 0.0f) crossedAt_ = Time::time();
    const bool show = crossedAt_ >= 0.0f && Time::time() - crossedAt_ < showFor;
    setText(gameObject(), show ? words : std::string());
}

void Finish_Banner::describe(Fields<Finish_Banner>& f) {
    f.field("words", &Finish_Banner::words).field("showFor", &Finish_Banner::showFor);
}

void Hide_After_Finish::LateUpdate() {
    if (!line_) line_ = FindObjectOfType<FinishLine>();
    if (!line_ || !line_->gameFinished) return;
    // Repeats every frame after the finish, so a listed object that is switched on again is hidden
    // again.
    for (const Ref<GameObject>& o : Objects)
        if (o && o->activeSelf()) o->setActive(false);
}

void Hide_After_Finish::describe(Fields<Hide_After_Finish>& f) {
    f.field("Objects", &Hide_After_Finish::Objects);
}

void Runner_Colour_Bar::LateUpdate() {
    if (!Skins) return;
    const Transform& t = Skins->transform();
    for (std::size_t i = 0; i < t.childCount(); ++i) {
        const GameObject& skin = t.child(i).gameObject();
        // The hidden skins are most of them: they are passed over before any look-up.
        if (!skin.activeSelf()) continue;
        const auto* body = skin.getComponent<MeshRenderer>();
        if (!body || !body->material()) continue;
        Color c = body->material()->color;
        // Forces full opacity, so a translucent skin material cannot make the bar or the name
        // see-through.
        c.a = 1.0f;
        if (Slider* bar = gameObject().getComponent<Slider>()) bar->color = c;
        if (Name) Name->color = c;
        return;
    }
}

void Runner_Colour_Bar::describe(Fields<Runner_Colour_Bar>& f) {
    f.field("Skins", &Runner_Colour_Bar::Skins).field("Name", &Runner_Colour_Bar::Name);
}

long long countStep(long long from, long long target) {
    const long long gap = std::llabs(target - from);
    // Adding 29 rounds the division up: a gap of 100 gives a step of 4 and lands in 25 frames,
    // while a gap of 10 gives 1 and takes 10.
    return std::max<long long>(1, (gap + 29) / 30);
}

long long countTowards(long long shown, long long target, long long step) {
    const long long gap = target - shown;
    // Prevents overshoot: from 98 towards 100 with a step of 4, the result is 100, not 102.
    if (std::llabs(gap) <= step) return target;
    return shown + (gap > 0 ? step : -step);
}

void Diamond_Count_Label::Start() {
    shown_ = target_ = playArea::instance ? playArea::instance->ShownDiamonds()
                                          : Settings::GetInt(keys::TOTAL_DIAMOND);
    known_ = true;
    setText(gameObject(), digitsOfShown());
}

void Diamond_Count_Label::LateUpdate() {
    const long long target = playArea::instance ? playArea::instance->ShownDiamonds()
                                                : Settings::GetInt(keys::TOTAL_DIAMOND);
    if (!known_) shown_ = target_ = target;
    known_ = true;
    if (target != target_) {
        target_ = target;
        // The step is measured from the number on screen, so a target that changes in mid-count
        // carries on from there at a new pace.
        step_ = countStep(shown_, target);
    }
    shown_ = countTowards(shown_, target_, step_);
    setText(gameObject(), digitsOfShown());
}

// The empty string forces the first build even for a balance of 0, which already equals the
// initial textValue_.
const std::string& Diamond_Count_Label::digitsOfShown() {
    // The count rests most frames: its digits are written out again only when it moves.
    if (shownText_.empty() || textValue_ != shown_) {
        shownText_ = std::to_string(shown_);
        textValue_ = shown_;
    }
    return shownText_;
}

}  // namespace bl
