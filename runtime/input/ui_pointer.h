// Presses on screen widgets. At the input sample point (add it to the world after the input
// system, so it reads this frame's pointer) it lays the widgets out and:
// - on a primary press, remembers the topmost widget under the pointer (see ui/ui_layout.h);
// - while the press lasts on a slider, sets the slider's value from the pointer's place along it;
// - on the release, clicks the button that took the press when the topmost widget under the
//   pointer still belongs to it. A widget covering a button therefore blocks it, and a press
//   dragged off a button does nothing, as on a phone.
// The button a widget belongs to is its own object's, or the nearest ancestor's.
#pragma once

#include "platform/core/object.h"
#include "runtime/core/world.h"

namespace bl {

class Button;
class Slider;

class UiPointer final : public WorldSystem {
  public:
    void sampleInput() override;

  private:
    Ref<Button> pressed_;
    Ref<Slider> sliding_;
};

}  // namespace bl
