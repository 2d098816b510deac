// The countdown ring of the fail dialog: a number counting down from 10 once a second and a
// ring that empties in 180 steps of 0.05 s, after which the level starts over.
#pragma once

#include "platform/core/game_object.h"
#include "platform/core/sequence.h"
#include "platform/reflection.h"
#include "platform/ui.h"

namespace bl {

class Fill_Circle final : public Behaviour {
  public:
    BL_TYPE(Fill_Circle)
    Ref<Image> Heart_IMG;
    Ref<Text> Count_TXT;
    float Count_Val = 10.0f;
    float TMP_Fill = 180.0f;

    void OnEnable() override;
    void Update() override;
    static void describe(Fields<Fill_Circle>& f);

  private:
    Sequence Wait_For_Count();
    Sequence Wait_For_FillBar();
};

}  // namespace bl
