// Small dialog widgets: a frame-by-frame picture animation, a fading blink and a seconds
// label. Each drives a widget on its own object.
#pragma once

#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/sequence.h"
#include "platform/reflection.h"
#include "platform/rendering.h"
#include "platform/ui.h"

namespace bl {

class GIF_Anim final : public Behaviour {
  public:
    BL_TYPE(GIF_Anim)
    std::vector<Texture*> All_Anim_img;
    int temp_id = 0;

    void OnEnable() override;
    static void describe(Fields<GIF_Anim>& f);

  private:
    Sequence Wait_For_Anim();
};

class Image_Open_Close final : public Behaviour {
  public:
    BL_TYPE(Image_Open_Close)
    bool RAW_IMG = true;
    bool TXT = false;

    void Update() override;
    static void describe(Fields<Image_Open_Close>& f);
};

class Timer final : public Behaviour {
  public:
    BL_TYPE(Timer)
    float time = 0.0f;
    Ref<Text> text;

    void Start() override;
    void Update() override;
    static void describe(Fields<Timer>& f);

  private:
    long shownSecond_ = -1;  // none yet
    std::string shownText_;
};

}  // namespace bl
