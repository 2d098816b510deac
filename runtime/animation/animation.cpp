// The clip player on the scaled clock. A clip that is not looping stops at its end; a call to
// play the clip already playing keeps its time, because behaviours call it every frame.
#include <algorithm>

#include "platform/animation.h"
#include "platform/core/time.h"

namespace bl {

int Animation::indexOf(const std::string& clip) const {
    for (std::size_t i = 0; i < clips.size(); ++i)
        if (clips[i] == clip) return static_cast<int>(i);
    return -1;
}

bool Animation::Play() { return !clips.empty() && Play(clips.front()); }

bool Animation::Play(const std::string& clip) {
    if (indexOf(clip) < 0) return false;
    if (playing_ && current_ == clip) return true;
    current_ = clip;
    time_ = 0.0f;
    playing_ = true;
    ++plays_;
    return true;
}

void Animation::Stop() { playing_ = false; }

void Animation::setSpeed(const std::string& clip, float s) {
    const int i = indexOf(clip);
    if (i < 0) return;
    if (speeds_.size() < clips.size()) speeds_.resize(clips.size(), 1.0f);
    speeds_[static_cast<std::size_t>(i)] = s;
}

float Animation::speed(const std::string& clip) const {
    const int i = indexOf(clip);
    if (i < 0 || static_cast<std::size_t>(i) >= speeds_.size()) return 1.0f;
    return speeds_[static_cast<std::size_t>(i)];
}

void Animation::Start() {
    if (playAutomatically) Play();
}

void Animation::Update() {
    if (!playing_) return;
    const int i = indexOf(current_);
    const float length = static_cast<std::size_t>(i) < clipLengths.size() ? clipLengths[i] : 1.0f;
    time_ += Time::deltaTime() * speed(current_);
    if (time_ >= length) playing_ = false;
}

void Animation::describe(Fields<Animation>& f) {
    f.field("clips", &Animation::clips)
        .field("clipLengths", &Animation::clipLengths)
        .field("playAutomatically", &Animation::playAutomatically);
}

void Animator::SetBool(const std::string& name, bool value) {
    for (auto& [n, v] : bools_)
        if (n == name) {
            v = value;
            return;
        }
    bools_.emplace_back(name, value);
}

bool Animator::GetBool(const std::string& name) const {
    for (const auto& [n, v] : bools_)
        if (n == name) return v;
    return false;
}

void Animator::SetTrigger(const std::string& name) {
    if (!triggerPending(name)) triggers_.push_back(name);
}

bool Animator::triggerPending(const std::string& name) const {
    return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

void Animator::ResetTrigger(const std::string& name) { std::erase(triggers_, name); }

void Animator::SetLayerWeight(int layer, float weight) {
    if (layer < 0) return;
    if (static_cast<std::size_t>(layer) >= layerWeights_.size())
        layerWeights_.resize(static_cast<std::size_t>(layer) + 1, 0.0f);
    layerWeights_[static_cast<std::size_t>(layer)] = std::clamp(weight, 0.0f, 1.0f);
}

float Animator::GetLayerWeight(int layer) const {
    if (layer < 0 || static_cast<std::size_t>(layer) >= layerWeights_.size()) return 0.0f;
    return layerWeights_[static_cast<std::size_t>(layer)];
}

void Animator::describe(Fields<Animator>& f) { f.field("speed", &Animator::speed); }

}  // namespace bl
