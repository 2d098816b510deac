/*
 * Looks up motion sets by name in one process-wide library and turns a player's time into a value
 * on a curve. A player finds its set, picks a clip, maps its time with keyTime() and samples the
 * clip's curves there. Installing or clearing changes the generation, which players compare with
 * the one they bound to.
 */
#include "runtime/animation/motion.h"

#include <cmath>

namespace bl {

namespace {
struct Library {
    MotionSets sets;
    std::function<MotionSets()> loader;
    bool installed = false;
    std::uint64_t generation = 0;
};
Library& library() {
    static Library lib;
    return lib;
}
}  // namespace

float MotionClip::keyTime(float playerTime) const {
    // The negated test also sends a NaN length to 0.
    if (!(length > 0.0f)) return 0.0f;
    return loop ? Mathf::Repeat(playerTime, length) : Mathf::Clamp(playerTime, 0.0f, length);
}

const MotionClip* MotionSet::clip(std::string_view name) const {
    auto it = clips.find(name);
    return it == clips.end() ? nullptr : &it->second;
}

std::size_t MotionSet::channel(const std::string& path, MotionProperty property) {
    for (std::size_t i = 0; i < channels.size(); ++i)
        if (channels[i].path == path && channels[i].property == property) return i;
    channels.push_back({path, property});
    return channels.size() - 1;
}

Vector3 sampleCurve(const MotionCurve& curve, float t, const Vector3& from) {
    const auto& k = curve.keys;
    if (k.empty()) return from;
    if (t <= k.front().time) {
        // A first key at time 0 leaves nothing to blend from, and returning here avoids dividing
        // by zero.
        if (k.front().time <= 0.0f) return k.front().value;
        return Vector3::LerpUnclamped(from, k.front().value, Mathf::Clamp01(t / k.front().time));
    }
    for (std::size_t i = 1; i < k.size(); ++i) {
        if (t > k[i].time) continue;
        // Above 0 because key times strictly increase. With keys at 1 and 3, t = 1.5 gives 0.5 /
        // 2, a quarter of the way.
        const float span = k[i].time - k[i - 1].time;
        return Vector3::LerpUnclamped(k[i - 1].value, k[i].value, (t - k[i - 1].time) / span);
    }
    return k.back().value;
}

void MotionLibrary::install(MotionSets sets) {
    Library& lib = library();
    lib.sets = std::move(sets);
    lib.loader = nullptr;
    lib.installed = true;
    ++lib.generation;
}

void MotionLibrary::installLoader(std::function<MotionSets()> loader) {
    // install() drops any loader, so the new one must be stored after it.
    install({});
    library().loader = std::move(loader);
}

void MotionLibrary::clear() {
    Library& lib = library();
    lib.sets.clear();
    lib.loader = nullptr;
    lib.installed = false;
    ++lib.generation;
}

bool MotionLibrary::installed() {
    return library().installed;
}

// The pointer leads into the library's own map, so it holds until the sets are next replaced or
// cleared.
const MotionSet* MotionLibrary::find(std::string_view name) {
    Library& lib = library();
    if (lib.loader) {
        // Taken out first: whatever the loader does, it runs once.
        const std::function<MotionSets()> load = std::move(lib.loader);
        lib.loader = nullptr;
        lib.sets = load();
    }
    auto it = lib.sets.find(name);
    return it == lib.sets.end() ? nullptr : &it->second;
}

std::uint64_t MotionLibrary::generation() {
    return library().generation;
}

}  // namespace bl
