/*
 * Runs the loading screen on a timer: the bar's value is raised by a sequence, not by real loading
 * progress, and PlayArea is loaded once it is full. A second sequence applies the stored music and
 * sound switches shortly after the start. Update only copies Fill_Value to the bar.
 */
#include "game/frontend/loading_fill.h"

#include <cstdio>

#include "game/audio/sound_manager.h"
#include "game/common/keys.h"
#include "game/common/switches.h"
#include "game/common/vocabulary.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"

namespace bl {

namespace {
constexpr float kStep = 9.090909f;  // eleven steps reach 100
// Ten steps from 0 give about 90.9 and the eleventh about 100, so a limit below 100 absorbs float
// rounding that could otherwise cost a twelfth step.
constexpr float kDoneAt = 98.0f;
}  // namespace

void Loading_Fill::Start() {
    Time::setTimeScale(1.0f);
    StartSequence(WaitFor_LoadingBar());
    StartSequence(Wait_Music_Check());
}

Sequence Loading_Fill::WaitFor_LoadingBar() {
    for (;;) {
        co_await Seconds(0.1f);
        Fill_Value += kStep;
        if (Fill_Value >= kDoneAt) break;
    }
    SceneManager::LoadScene(scenes::PlayArea);
}

Sequence Loading_Fill::Wait_Music_Check() {
    co_await Seconds(0.05f);
    if (Sound_Manager::instance) {
        if (!isSwitchOn(keys::MusicOnOff))
            Sound_Manager::instance->Game_PlaySound_Stop();
        else
            Sound_Manager::instance->Game_PlaySound_Start();
    }
    // Set outside the check above, so the sound switch applies even without a Sound_Manager.
    AudioListener::setVolume(isSwitchOn(keys::SoundOnOff) ? 1.0f : 0.0f);
    if (Sound_Manager::instance && Sound_Manager::instance->Crowd_New_Record)
        Sound_Manager::instance->Crowd_New_Record->Stop();
}

void Loading_Fill::Update() {
    if (Loading_FillBar) Loading_FillBar->setFillAmount(Fill_Value / 100.0f);
}

std::string Loading_Fill::validate(const Loading_Fill& l) {
    // NaN fails both comparisons, so it is reported too.
    if (l.Fill_Value >= 0.0f && l.Fill_Value <= 100.0f) return {};
    char found[32];
    std::snprintf(found, sizeof found, "%g", static_cast<double>(l.Fill_Value));
    return std::string("Fill_Value is a percentage, 0 to 100 (found ") + found + ")";
}

void Loading_Fill::describe(Fields<Loading_Fill>& f) {
    f.field("Loading_FillBar", &Loading_Fill::Loading_FillBar)
        .field("Fill_Value", &Loading_Fill::Fill_Value);
}

}  // namespace bl
