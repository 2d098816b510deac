// The clip player on the scaled clock and the animator's parameters. A clip that is not
// looping stops at its end; a call to play the clip already playing keeps its time, because
// behaviours call it every frame.
#include <algorithm>
#include <cmath>

#include "platform/animation.h"
#include "platform/core/time.h"

namespace bl {

int Animation::indexOf(const std::string& clip) const {
    for (std::size_t i = 0; i < clips.size(); ++i)
        if (clips[i] == clip) return static_cast<int>(i);
    return -1;
}

float Animation::lengthOf(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= clipLengths.size()) return 1.0f;
    return clipLengths[static_cast<std::size_t>(index)];
}

bool Animation::loops(const std::string& clip) const {
    return std::find(loopingClips.begin(), loopingClips.end(), clip) != loopingClips.end();
}

bool Animation::Play() { return !clips.empty() && Play(clips.front()); }

bool Animation::Play(const std::string& clip) {
    if (indexOf(clip) < 0) return false;
    if (playing_ && current_ == clip) return true;
    current_ = clip;
    time_ = 0.0f;
    playing_ = true;
    ++plays_;
    applyPose();
    return true;
}

void Animation::Stop() { playing_ = false; }

void Animation::setSpeed(const std::string& clip, float s) {
    const int i = indexOf(clip);
    if (i < 0 || !std::isfinite(s)) return;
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
    if (i < 0) {  // the clip list changed under a playing clip
        playing_ = false;
        return;
    }
    const float length = lengthOf(i);
    time_ += Time::deltaTime() * speed(current_);
    if (loops(current_) && length > 0.0f) {
        time_ = Mathf::Repeat(time_, length);
    } else if (time_ >= length || time_ < 0.0f) {
        time_ = Mathf::Clamp(time_, 0.0f, length);
        applyPose();  // a clip that ends rests on its last (or, backwards, first) key
        playing_ = false;
        return;
    }
    applyPose();
}

void Animation::applyPose() const {
    if (rotationKeys.empty() || current_ != rotationClip) return;
    const float length = lengthOf(indexOf(current_));
    const std::size_t spans = rotationKeys.size() - 1;
    const float at = length > 0.0f ? Mathf::Clamp01(time_ / length) * static_cast<float>(spans) : 0.0f;
    const std::size_t k = std::min(static_cast<std::size_t>(at), spans);
    const Vector3 pose = k == spans ? rotationKeys[k]
                                    : Vector3::LerpUnclamped(rotationKeys[k], rotationKeys[k + 1],
                                                             at - static_cast<float>(k));
    transform().setLocalEulerAngles(pose);
}

void Animation::describe(Fields<Animation>& f) {
    f.field("clips", &Animation::clips)
        .field("clipLengths", &Animation::clipLengths)
        .field("playAutomatically", &Animation::playAutomatically)
        .field("loopingClips", &Animation::loopingClips)
        .field("rotationClip", &Animation::rotationClip)
        .field("rotationKeys", &Animation::rotationKeys);
}

std::string Animation::validate(const Animation& a) {
    for (std::size_t i = 0; i < a.clips.size(); ++i) {
        if (a.clips[i].empty()) return "clip names must not be empty";
        for (std::size_t j = 0; j < i; ++j)
            if (a.clips[j] == a.clips[i]) return "clip \"" + a.clips[i] + "\" is listed twice";
    }
    if (a.clipLengths.size() > a.clips.size()) return "more clipLengths than clips";
    for (float len : a.clipLengths)
        if (!std::isfinite(len) || len <= 0.0f) return "clip lengths must be positive and finite";
    for (const auto& name : a.loopingClips)
        if (a.indexOf(name) < 0) return "looping clip \"" + name + "\" is not one of the clips";
    if (!a.rotationClip.empty() && a.indexOf(a.rotationClip) < 0)
        return "rotationClip \"" + a.rotationClip + "\" is not one of the clips";
    if (a.rotationClip.empty() != a.rotationKeys.empty())
        return "rotationClip and rotationKeys go together";
    for (const Vector3& k : a.rotationKeys)
        if (!k.isFinite()) return "rotation keys must be finite";
    return {};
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
    if (layer < 0 || !std::isfinite(weight)) return;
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
