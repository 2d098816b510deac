// The loading scene: fills its bar in eleven 0.1 s steps, applies the saved music and sound
// switches, silences a won level's crowd cheer, then loads the level scene.
#pragma once

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/sequence.h"
#include "platform/reflection.h"
#include "platform/ui.h"

namespace bl {

class Loading_Fill final : public Behaviour {
  public:
    BL_TYPE(Loading_Fill)
    Ref<Image> Loading_FillBar;
    float Fill_Value = 0.0f;

    void Start() override;
    void Update() override;
    static void describe(Fields<Loading_Fill>& f);
    // A start far below 0 never reaches the end (adding a step no longer changes it), so the
    // loading screen would stay for ever.
    static std::string validate(const Loading_Fill& l);

  private:
    Sequence WaitFor_LoadingBar();
    Sequence Wait_Music_Check();
};

}  // namespace bl
