// A finish-line gate: shows a random digit, a random operator or the live brain power, and
// when run through hands its value to the level controller's result lists. The two gates of
// a row lock each other: once either is taken, neither can be taken again.
#pragma once

#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/reflection.h"
#include "platform/rendering.h"
#include "platform/ui.h"

namespace bl {

class Win_Math_Q final : public Behaviour {
  public:
    BL_TYPE(Win_Math_Q)

    std::string Win_QUS;
    bool IS_NUM = false;
    bool IS_OPERATOR = false;
    bool IS_MIND_NUM = false;
    Ref<Win_Math_Q> Script_Var;
    bool IS_ENTER = false;
    std::vector<Material*> New_Matirial;
    Ref<TextMesh> txt_;
    std::vector<std::string> All_Operator;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void Delay_Check_Mind_Total();

    static void describe(Fields<Win_Math_Q>& f);
    static std::string validate(const Win_Math_Q& g);

  private:
    void show(const std::string& text);
    void swapMaterial();
    void Vibrate_Call();
};

// The brain power as a gate shows it: a whole value without a decimal point.
std::string brainPowerText(float power);

}  // namespace bl
