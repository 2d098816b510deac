// Motion clips: keyframes of child transforms that play while the clip player of the same name
// plays (see docs/scene-format.md, "Motion clips"). A set is one file under assets/animations/;
// a clip player names its set in its `motion` field.
//
// Design note. The library is process-wide, like the installed audio backend: the front ends
// load the asset folder's sets once at start, tests install their own. Each install bumps a
// generation, so a clip player that cached a set from an older install binds again.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace bl {

enum class MotionProperty : unsigned char { Position, Rotation, Scale };

struct MotionKey {
    float time = 0.0f;
    Vector3 value;
};

// One property of one child, the keys in strictly increasing time.
struct MotionCurve {
    std::size_t channel = 0;  // index into the set's channels
    std::vector<MotionKey> keys;
};

struct MotionClip {
    float length = 1.0f;
    bool loop = false;
    std::vector<MotionCurve> curves;
    // The time inside the clip's own keys for a clip player that is `playerTime` into its clip.
    float keyTime(float playerTime) const;
};

// A child property that some clip of the set keys.
struct MotionChannel {
    std::string path;  // '/'-separated child names below the animated object; "" is the object
    MotionProperty property = MotionProperty::Position;
};

struct MotionSet {
    std::string name;
    std::vector<MotionChannel> channels;
    std::map<std::string, MotionClip, std::less<>> clips;
    const MotionClip* clip(std::string_view name) const;
    // The channel for the path and property, added when new.
    std::size_t channel(const std::string& path, MotionProperty property);
};

// The value of a curve at time t: the first key's before it, the last key's after it, linear
// between neighbours. `from` stands in for a key at time 0 when the first key comes later, so
// a clip can start from wherever the child was.
Vector3 sampleCurve(const MotionCurve& curve, float t, const Vector3& from);

using MotionSets = std::map<std::string, MotionSet, std::less<>>;

class MotionLibrary {
  public:
    // Replaces every set; clip players bind to the new sets at their next clip.
    static void install(MotionSets sets);
    // The same, with the sets read by `loader` when a clip player first asks for one: a front
    // end names its folder before its log is set up, and the faults of reading it are logged
    // where the run's other lines go.
    static void installLoader(std::function<MotionSets()> loader);
    static void clear();
    // Whether any install has happened: without one, clip players ignore their `motion` name
    // (headless tests of behaviours that never load the asset folder).
    static bool installed();
    static const MotionSet* find(std::string_view name);
    static std::uint64_t generation();
};

}  // namespace bl
