// The clip player on the scaled clock and the animator's parameters. A clip that is not
// looping stops at its end; a call to play the clip already playing keeps its time, because
// behaviours call it every frame.
#include "platform/animation.h"

#include <algorithm>
#include <cmath>

#include "platform/core/time.h"
#include "runtime/animation/motion.h"

namespace bl {

// The index found here is shared: clipLengths and speeds_ are read at the same position as clips,
// so reordering clips means reordering them too. An unlisted name gives -1.
int Animation::indexOf(const std::string& clip) const {
    for (std::size_t i = 0; i < clips.size(); ++i)
        if (clips[i] == clip) return static_cast<int>(i);
    return -1;
}

// clipLengths may be shorter than clips; a clip without an entry counts as 1 second long, and so
// does an index of -1.
float Animation::lengthOf(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= clipLengths.size()) return 1.0f;
    return clipLengths[static_cast<std::size_t>(index)];
}

bool Animation::loops(const std::string& clip) const {
    return std::find(loopingClips.begin(), loopingClips.end(), clip) != loopingClips.end();
}

bool Animation::Play() {
    return !clips.empty() && Play(clips.front());
}

// Returns a reference, so the empty name has to be a static that outlives the call. Stop() and the
// end of a clip leave current_ alone, so the last clip is still named after it has finished.
const std::string& Animation::currentClip() const {
    static const std::string none;
    return current_ >= 0 && static_cast<std::size_t>(current_) < clips.size()
               ? clips[static_cast<std::size_t>(current_)]
               : none;
}

// An unlisted name returns false and leaves whatever is playing untouched. A clip that has ended
// or been stopped fails the playing_ test below, so asking for it again restarts it from 0.
bool Animation::Play(const std::string& clip) {
    const int index = indexOf(clip);
    if (index < 0) return false;
    if (playing_ && current_ == index) return true;
    current_ = index;
    time_ = 0.0f;
    playing_ = true;
    // Counts real starts: the early returns above leave it unchanged.
    ++plays_;
    // Must come before applyPose(): it records where the children are now as the start of the
    // blend, and applyPose() then overwrites those transforms.
    startMotion();
    applyPose();
    return true;
}

void Animation::Stop() {
    playing_ = false;
}

// The list grows on the first accepted call, with 1 for clips that have not been given a speed.
// Negative speeds are accepted and run the clip backwards; an infinite or NaN speed is ignored, as
// it would spoil time_ for good.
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
    const int i = current_;
    if (i < 0 || static_cast<std::size_t>(i) >= clips.size()) {  // the list shrank under it
        playing_ = false;
        return;
    }
    const float length = lengthOf(i);
    time_ += Time::deltaTime() * speed(clips[static_cast<std::size_t>(i)]);
    // A loop carries its overshoot into the next round: with a length of 2, a time of 2.25 becomes
    // 0.25. A length of 0 cannot be wrapped, so it drops to the branch below and ends at once.
    if (loops(clips[static_cast<std::size_t>(i)]) && length > 0.0f) {
        time_ = Mathf::Repeat(time_, length);
    } else if (time_ >= length || time_ < 0.0f) {
        // Clamped before the pose is taken, so a frame that overshoots to 1.03 in a clip of 1
        // second still rests at exactly 1.
        time_ = Mathf::Clamp(time_, 0.0f, length);
        applyPose();  // a clip that ends rests on its last (or, backwards, first) key
        playing_ = false;
        return;
    }
    applyPose();
}

namespace {

// Reads and writes go through local properties, so keys are relative to the child's parent;
// rotations are Euler angles in degrees.
Vector3 read(const Transform& t, MotionProperty p) {
    switch (p) {
        case MotionProperty::Position:
            return t.localPosition();
        case MotionProperty::Rotation:
            return t.localEulerAngles();
        case MotionProperty::Scale:
            return t.localScale();
    }
    return {};
}

void write(Transform& t, MotionProperty p, Vector3 v) {
    switch (p) {
        case MotionProperty::Position:
            t.setLocalPosition(v);
            break;
        case MotionProperty::Rotation:
            t.setLocalEulerAngles(v);
            break;
        case MotionProperty::Scale:
            t.setLocalScale(v);
            break;
    }
}

// Null covers both a missing clip and a clip that does not key this channel; startMotion() answers
// either by putting the child back at rest.
const MotionCurve* curveOf(const MotionClip* clip, std::size_t channel) {
    if (!clip) return nullptr;
    for (const MotionCurve& c : clip->curves)
        if (c.channel == channel) return &c;
    return nullptr;
}

// Each angle moved by whole turns to within half a turn of `toward`, so a blend takes the short
// way round whatever triple the angles were read back as.
Vector3 nearestTurn(Vector3 angles, Vector3 toward) {
    // For example, 350 blending toward 10: (10 - 350) / 360 rounds to -1, so 350 becomes -10 and
    // the blend covers 20 degrees instead of 340.
    auto near = [](float a, float b) { return a + 360.0f * std::round((b - a) / 360.0f); };
    return {near(angles.x, toward.x), near(angles.y, toward.y), near(angles.z, toward.z)};
}

}  // namespace

// Bound at the first clip after each library install: the children exist by then, and the
// pose they have is the rest pose the scene gave them.
void Animation::bindMotion() {
    const std::uint64_t generation = MotionLibrary::generation();
    if (generation == motionGeneration_) return;
    // Recorded before the checks below, so a missing set or child is logged once for an install
    // and not again at each clip.
    motionGeneration_ = generation;
    motionSet_ = nullptr;
    motionTargets_.clear();
    if (motion.empty() || !MotionLibrary::installed()) return;
    motionSet_ = MotionLibrary::find(motion);
    // Built only for a fault: binding runs whenever a copy first plays, mid-level.
    auto who = [&] {
        return "animation: object \"" + gameObject().name + "\": motion \"" + motion + "\"";
    };
    if (!motionSet_) {
        Debug::Log(who() + ": no such set in animations/; its clips move nothing");
        return;
    }
    motionTargets_.reserve(motionSet_->channels.size());
    // motionTargets_ runs parallel to the set's channels: applyPose() uses a curve's channel
    // number directly as an index into it.
    for (const MotionChannel& c : motionSet_->channels) {
        Transform* t = c.path.empty() ? &transform() : transform().find(c.path);
        if (!t) {
            // One line per missing child, however many of its properties the set keys.
            bool said = false;
            for (std::size_t i = 0; i < motionTargets_.size(); ++i)
                said =
                    said || (!motionTargets_[i].target && motionSet_->channels[i].path == c.path);
            if (!said) Debug::Log(who() + ": no child \"" + c.path + "\"; its keys are skipped");
            // An empty target holds the place of the missing child; skipping it would shift the
            // later targets onto the wrong channels.
            motionTargets_.push_back({});
            continue;
        }
        // Read before this binding writes anything, since startMotion() later returns unkeyed
        // children to this pose.
        const Vector3 rest = read(*t, c.property);
        motionTargets_.push_back({Ref<Transform>(t), rest, rest, rest, false});
    }
}

// Walks the channels of the whole set, not just those the new clip keys. A keyed channel records
// the pose to blend from; an unkeyed one goes back to rest, or it would stay where an earlier clip
// left it. When the set has no clip of this name, all the children found go back to rest.
void Animation::startMotion() {
    bindMotion();
    if (!motionSet_) return;
    const MotionClip* clip = motionSet_->clip(currentClip());
    for (std::size_t i = 0; i < motionTargets_.size(); ++i) {
        MotionTarget& m = motionTargets_[i];
        Transform* t = m.target.get();
        if (!t) continue;
        const MotionProperty p = motionSet_->channels[i].property;
        if (const MotionCurve* curve = curveOf(clip, i)) {
            // Euler angles read back from a rotation may be another triple for the same turn;
            // the angles this player wrote last are the ones to blend from.
            m.from = m.applied && p == MotionProperty::Rotation ? m.last : read(*t, p);
            // front() needs a curve with at least one key, which the motion file reader guarantees
            // by refusing empty key arrays.
            if (p == MotionProperty::Rotation)
                m.from = nearestTurn(m.from, curve->keys.front().value);
        } else {
            write(*t, p, m.rest);
            m.last = m.rest;
            m.applied = true;
        }
    }
}

// Poses the object from two independent sources. The motion set's curves are written first and
// rotationKeys last, so on the object's own rotation the rotationKeys win while their clip is
// current.
void Animation::applyPose() {
    if (motionSet_) {
        if (const MotionClip* clip = motionSet_->clip(currentClip())) {
            // The motion clip has its own length and loop flag, separate from the player's, so a
            // short looping motion can repeat within one longer player clip.
            const float at = clip->keyTime(time_);
            for (const MotionCurve& curve : clip->curves) {
                MotionTarget& m = motionTargets_[curve.channel];
                Transform* t = m.target.get();
                if (!t) continue;
                m.last = sampleCurve(curve, at, m.from);
                m.applied = true;
                write(*t, motionSet_->channels[curve.channel].property, m.last);
            }
        }
    }
    if (rotationKeys.empty() || currentClip() != rotationClip) return;
    const float length = lengthOf(current_);
    const std::size_t spans = rotationKeys.size() - 1;
    // The keys are spread evenly over the clip. With 5 keys there are 4 spans; at 0.75 s of a 2 s
    // clip, 0.375 x 4 = 1.5, which is halfway from key 1 to key 2.
    const float at =
        length > 0.0f ? Mathf::Clamp01(time_ / length) * static_cast<float>(spans) : 0.0f;
    const std::size_t k = std::min(static_cast<std::size_t>(at), spans);
    // At the end of the clip k equals spans and there is no key k + 1 to blend with, so the last
    // key is used as it is. A single key has 0 spans and holds throughout. Angles blend as plain
    // numbers, so keys of 0 and 720 make two full turns.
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
        .field("rotationKeys", &Animation::rotationKeys)
        .field("motion", &Animation::motion);
}

// Returns the first fault found, or an empty string when there is none.
std::string Animation::validate(const Animation& a) {
    for (std::size_t i = 0; i < a.clips.size(); ++i) {
        if (a.clips[i].empty()) return "clip names must not be empty";
        // Lookup by name stops at the first match, so a second clip of the same name could not be
        // reached.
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
    // Either one alone would do nothing: applyPose() needs keys, and a current clip that matches
    // rotationClip.
    if (a.rotationClip.empty() != a.rotationKeys.empty())
        return "rotationClip and rotationKeys go together";
    for (const Vector3& k : a.rotationKeys)
        if (!k.isFinite()) return "rotation keys must be finite";
    if (a.motion.find_first_of("/\\") != std::string::npos || a.motion == "." || a.motion == "..")
        return "motion \"" + a.motion +
               "\" must be a set's plain name (a file name under animations/)";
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

// A name that was never set reads as false.
bool Animator::GetBool(const std::string& name) const {
    for (const auto& [n, v] : bools_)
        if (n == name) return v;
    return false;
}

// A trigger is pending at most once, however often it is set, and stays so until ResetTrigger().
void Animator::SetTrigger(const std::string& name) {
    if (!triggerPending(name)) triggers_.push_back(name);
}

bool Animator::triggerPending(const std::string& name) const {
    return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

void Animator::ResetTrigger(const std::string& name) {
    std::erase(triggers_, name);
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (layer < 0 || !std::isfinite(weight)) return;
    // Layers skipped over start at weight 0: setting layer 3 first makes four entries, with 0 to 2
    // at zero. GetLayerWeight() gives the same 0 for layers beyond the list.
    if (static_cast<std::size_t>(layer) >= layerWeights_.size())
        layerWeights_.resize(static_cast<std::size_t>(layer) + 1, 0.0f);
    layerWeights_[static_cast<std::size_t>(layer)] = std::clamp(weight, 0.0f, 1.0f);
}

float Animator::GetLayerWeight(int layer) const {
    if (layer < 0 || static_cast<std::size_t>(layer) >= layerWeights_.size()) return 0.0f;
    return layerWeights_[static_cast<std::size_t>(layer)];
}

void Animator::describe(Fields<Animator>& f) {
    f.field("speed", &Animator::speed);
}

}  // namespace bl
