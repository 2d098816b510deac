#include "game/frontend/ui_animators.h"

#include <cmath>
#include <cstdio>

#include "platform/core/time.h"

namespace bl {

void GIF_Anim::OnEnable() {
    temp_id = 0;
    // Only one animation runs per enabling, also when just the behaviour was toggled.
    StopAllSequences();
    StartSequence(Wait_For_Anim());
}

Sequence GIF_Anim::Wait_For_Anim() {
    for (;;) {
        co_await Seconds(0.05f);
        if (temp_id < static_cast<int>(All_Anim_img.size())) {
            if (auto* raw = gameObject().getComponent<RawImage>())
                raw->texture = All_Anim_img[static_cast<std::size_t>(temp_id)];
            ++temp_id;
        } else {
            temp_id = 0;
        }
    }
}

void GIF_Anim::describe(Fields<GIF_Anim>& f) {
    f.field("All_Anim_img", &GIF_Anim::All_Anim_img).field("temp_id", &GIF_Anim::temp_id);
}

void Image_Open_Close::Update() {
    // Triangle wave of period 2 s on the scaled clock: 0 -> 1 over a second and back.
    const float t = Time::time();
    const float alpha = 1.0f - std::fabs(std::fmod(t, 2.0f) - 1.0f);
    if (RAW_IMG) {
        if (auto* raw = gameObject().getComponent<RawImage>()) raw->color = Color(1, 1, 1, alpha);
    } else if (TXT) {
        // Red is 255 here, not 1: the label's tint saturates, which is how the blink looks.
        if (auto* label = gameObject().getComponent<Text>()) label->color = Color(255, 0, 0, alpha);
    }
}

void Image_Open_Close::describe(Fields<Image_Open_Close>& f) {
    f.field("RAW_IMG", &Image_Open_Close::RAW_IMG).field("TXT", &Image_Open_Close::TXT);
}

void Timer::Start() {
    text = gameObject().getComponent<Text>();
}

void Timer::Update() {
    time += Time::deltaTime();
    const long whole =
        std::isfinite(time) && std::fabs(time) < 1e15f ? static_cast<long>(std::floor(time)) : 0;
    const long second = ((whole % 60) + 60) % 60;
    // The label reads the same for a whole second: it is written out when the second turns.
    if (second != shownSecond_) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%02ld", second);
        shownText_ = buf;
        shownSecond_ = second;
    }
    if (text && text->text != shownText_) text->text = shownText_;
}

void Timer::describe(Fields<Timer>& f) {
    f.field("time", &Timer::time);
}

}  // namespace bl
