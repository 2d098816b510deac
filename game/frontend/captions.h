// Words around the game's bare figures: a label that frames another label's number
// ("LEVEL 3 COMPLETE" from the level label), the video button's multiplier, and the fail
// dialog's reason. They only write their own text; the figures stay where the game puts them.
#pragma once

#include <string>

#include "platform/core/game_object.h"
#include "platform/reflection.h"
#include "platform/ui.h"

namespace bl {

// Each frame: prefix, the first whole number in `source`'s text, suffix. With no number in
// the source the label shows prefix and suffix alone, trimmed.
class Number_Caption final : public Behaviour {
  public:
    BL_TYPE(Number_Caption)
    Ref<Text> source;
    std::string prefix;
    std::string suffix;

    void LateUpdate() override;
    static void describe(Fields<Number_Caption>& f);

  private:
    bool built_ = false;
    std::string builtFrom_, builtPrefix_, builtSuffix_;  // what caption_ was built from
    std::string caption_;
};

// When its dialog opens: why the level was lost. The rival crossing the finish line first is
// told apart from the runner falling (a hazard, a smasher, a ball, or no brain power left).
class Fail_Reason_Caption final : public Behaviour {
  public:
    BL_TYPE(Fail_Reason_Caption)
    std::string rivalFirst = "THE RIVAL FINISHED FIRST";
    std::string runnerFell = "YOUR RUNNER FELL";

    void OnEnable() override;
    void LateUpdate() override;
    static void describe(Fields<Fail_Reason_Caption>& f);
};

// The text Number_Caption makes; kept apart so tests can read the rule.
std::string numberCaption(const std::string& prefix, const std::string& source,
                          const std::string& suffix);

}  // namespace bl
