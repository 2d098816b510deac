/*
 * Gives a gate its value at start and, when the gate is taken, appends that value to the level's
 * NUMBER or OPERATOR list, so the lists follow the order in which gates are run through. Win_QUS
 * carries the value as text between the two steps. A brain-power gate rewrites Win_QUS on a timer,
 * so it hands over the value of the latest refresh.
 */
#include "game/arithmetic/win_math_q.h"

#include <charconv>
#include <cmath>

#include "game/audio/sound_manager.h"
#include "game/audio/vibration.h"
#include "game/common/spawn.h"
#include "game/common/vocabulary.h"
#include "game/level/play_area.h"
#include "platform/core/time.h"
#include "platform/number_text.h"

namespace bl {

namespace {
constexpr float kMindFirstRefresh = 1.0f;
constexpr float kMindRefreshPeriod = 0.2f;
constexpr int kDigitMin = 1;
// Random::Range leaves out its upper bound, so 10 gives digits from 1 to 9.
constexpr int kDigitMaxExclusive = 10;
}  // namespace

// A whole value below 1e15 fits a long long exactly, so 10000000 is written out in digits, which
// OnTriggerEnter can parse, and not in exponent form. 12.5, infinity and NaN go to numberText.
std::string brainPowerText(float power) {
    if (std::isfinite(power) && power == std::trunc(power) && std::fabs(power) < 1e15f)
        return std::to_string(static_cast<long long>(power));
    return numberText(power);
}

void Win_Math_Q::show(const std::string& text) {
    if (txt_) txt_->text = text;
}

void Win_Math_Q::Start() {
    IS_ENTER = false;
    if (IS_NUM) {
        Win_QUS = std::to_string(Random::Range(kDigitMin, kDigitMaxExclusive));
        show(Win_QUS);
    }
    if (IS_OPERATOR && !All_Operator.empty()) {
        Win_QUS = All_Operator[static_cast<std::size_t>(
            Random::Range(0, static_cast<int>(All_Operator.size())))];
        // Players read a cross for multiplication; the list keeps the operator the fold knows.
        show(Win_QUS == "*" ? "x" : Win_QUS);
    }
    if (IS_MIND_NUM) {
        // With no level yet, Win_QUS and the label stay as they are until a later refresh finds
        // one.
        if (playArea::instance) {
            Win_QUS = brainPowerText(playArea::instance->Cur_Brain_Power);
            show(Win_QUS);
        }
        InvokeRepeating<&Win_Math_Q::Delay_Check_Mind_Total>(kMindFirstRefresh, kMindRefreshPeriod);
    }
}

// Keeps a brain-power gate in step with the meter, also after it was taken: the list holds
// the value at the moment of taking, the label the value now.
void Win_Math_Q::Delay_Check_Mind_Total() {
    if (!playArea::instance) return;
    Win_QUS = brainPowerText(playArea::instance->Cur_Brain_Power);
    show(Win_QUS);
}

void Win_Math_Q::OnTriggerEnter(Collider&) {
    // The partner's flag is only read here, so a pair locks both ways only when each gate names
    // the other in Script_Var.
    if (IS_ENTER || (Script_Var && Script_Var->IS_ENTER)) return;
    if (Sound_Manager::instance) Sound_Manager::instance->Positive_Collect_Sound();
    IS_ENTER = true;
    if (playArea* level = playArea::instance.get()) {
        if (IS_NUM || IS_MIND_NUM) {
            int value = 0;
            const char* first = Win_QUS.data();
            const char* last = first + Win_QUS.size();
            // The whole text must be one int. "12.5" stops at the point, so end falls short of
            // last, and "3000000000" is out of range. Neither is added, yet the gate still counts
            // as taken.
            const auto [end, ec] = std::from_chars(first, last, value);
            if (ec == std::errc() && end == last && !Win_QUS.empty())
                level->NUMBER.push_back(value);
            else
                Debug::Log("gate " + gameObject().name + ": value \"" + Win_QUS +
                           "\" is not a whole number; not counted");
        }
        // Adds the operator as drawn, so the list gets "*" where the label shows "x".
        if (IS_OPERATOR) level->OPERATOR.push_back(Win_QUS);
    }
    swapMaterial();
    Vibrate_Call();
    spawnTemplate(templates::Collect_Effect, transform().position(), transform().rotation());
}

void Win_Math_Q::swapMaterial() {
    if (New_Matirial.empty()) return;
    Renderer* renderer = gameObject().getComponent<Renderer>();
    if (!renderer) return;
    // In place: a copy of the list would come from the heap on every gate taken.
    if (renderer->materials.empty())
        renderer->materials.push_back(New_Matirial.front());
    else
        renderer->materials.front() = New_Matirial.front();
}

void Win_Math_Q::Vibrate_Call() {
    vibrateIfAllowed(HapticKind::Vibrate);
}

void Win_Math_Q::describe(Fields<Win_Math_Q>& f) {
    f.field("IS_NUM", &Win_Math_Q::IS_NUM)
        .field("IS_OPERATOR", &Win_Math_Q::IS_OPERATOR)
        .field("IS_MIND_NUM", &Win_Math_Q::IS_MIND_NUM)
        .field("Script_Var", &Win_Math_Q::Script_Var)
        .field("New_Matirial", &Win_Math_Q::New_Matirial)
        .field("txt_", &Win_Math_Q::txt_)
        .field("All_Operator", &Win_Math_Q::All_Operator);
}

std::string Win_Math_Q::validate(const Win_Math_Q& g) {
    // Each flag adds 0 or 1. With two set, the later block in Start would overwrite the value of
    // the earlier one; with none, the gate would have no value to give.
    const int kinds = int{g.IS_NUM} + int{g.IS_OPERATOR} + int{g.IS_MIND_NUM};
    if (kinds != 1) return "exactly one of IS_NUM, IS_OPERATOR and IS_MIND_NUM must be set";
    if (!g.Script_Var) return "Script_Var is required (the partner gate; a lone gate names itself)";
    if (g.IS_OPERATOR && g.All_Operator.empty())
        return "All_Operator is empty (an operator gate draws from it)";
    return {};
}

}  // namespace bl
