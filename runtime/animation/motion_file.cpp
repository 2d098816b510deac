/*
 * Turns JSON motion files into motion sets and hands them to the motion library. useMotionFolder()
 * registers a loader; when the library runs it, the folder's files are parsed one by one, each
 * giving a set named after the file. Reader checks a document from the outside in, filling the set
 * as it goes and stopping at the first fault. A file with a fault is logged and left out, while
 * the others still load.
 */
#include "runtime/animation/motion_file.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/time.h"
#include "runtime/scene/strict_json.h"

namespace bl {

namespace {

using scene::Json;
using scene::pointerChild;

constexpr float kMaxKeyValue = 1e6f;

// A check that fails stores its message through fail() and returns false, and its callers pass
// that false straight up, so the error text describes the first fault met. The file name and the
// error string are borrowed and must outlive the reader.
class Reader {
  public:
    Reader(std::string_view file, std::string& error) : file_(file), error_(error) {}

    // Returns false in every case, so a check can report and give up in one return statement.
    bool fail(const std::string& pointer, const std::string& fault) {
        error_ = scene::faultLine(file_, pointer, fault);
        return false;
    }

    bool onlyKeys(const Json& obj, const std::string& at,
                  std::initializer_list<std::string_view> known) {
        // Callers rely on this test: once it has passed, they look up members by name without
        // asking again whether the value is an object.
        if (!obj.is_object())
            return fail(at, "an object is required, found " + scene::describeValue(obj));
        for (const auto& [key, value] : obj.items()) {
            (void)value;
            // Refusing unknown keys brings a misspelt one to light; otherwise a \"lop\" for
            // \"loop\" would just leave the clip not looping.
            if (std::find(known.begin(), known.end(), key) == known.end())
                return fail(pointerChild(at, key), "unknown key");
        }
        return true;
    }

    bool number(const Json& v, const std::string& at, float& out) {
        if (!v.is_number())
            return fail(at, "a number is required, found " + scene::describeValue(v));
        const double d = v.get<double>();
        // Tested as a double before narrowing: 1e39 is finite as a double but beyond a float's
        // range, where the conversion is undefined.
        if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max())
            return fail(at, "the number does not fit a 32-bit float");
        out = static_cast<float>(d);
        return true;
    }

    bool path(const Json& v, const std::string& at, std::string& out) {
        if (!v.is_string())
            return fail(at, "a child path string is required, found " + scene::describeValue(v));
        out = v.get<std::string>();
        if (out.empty()) return true;  // the animated object itself
        // Refuses \"/arm\", \"arm/\" and \"arm//hand\", each of which holds an empty name.
        if (out.front() == '/' || out.back() == '/' || out.find("//") != std::string::npos)
            return fail(at, "a child path is names joined by '/', without empty names");
        return true;
    }

    // Expects a curve without keys and appends to it in file order. On a fault the keys already
    // added stay in it, so the curve is of use only when this returns true.
    bool keys(const Json& v, const std::string& at, float length, MotionCurve& curve) {
        if (!v.is_array() || v.empty())
            return fail(at, "an array of [time, x, y, z] keys is required, found " +
                                scene::describeValue(v));
        for (std::size_t i = 0; i < v.size(); ++i) {
            const std::string here = pointerChild(at, i);
            const Json& k = v[i];
            if (!k.is_array() || k.size() != 4)
                return fail(here, "a key is [time, x, y, z], found " + scene::describeValue(k));
            float f[4];
            for (std::size_t j = 0; j < 4; ++j)
                if (!number(k[j], pointerChild(here, j), f[j])) return false;
            // Far beyond any scene, and small enough that blending two keys stays finite.
            for (std::size_t j = 1; j < 4; ++j)
                if (std::abs(f[j]) > kMaxKeyValue)
                    return fail(pointerChild(here, j), "key values must lie within -1e6..1e6");
            if (f[0] < 0.0f || f[0] > length)
                return fail(pointerChild(here, 0),
                            "a key's time must lie within the clip's length");
            // Equal times are refused too, since sampleCurve() divides by the gap between
            // neighbouring keys.
            if (!curve.keys.empty() && f[0] <= curve.keys.back().time)
                return fail(pointerChild(here, 0), "key times must increase");
            curve.keys.push_back({f[0], {f[1], f[2], f[3]}});
        }
        return true;
    }

    // Length and loop are read before the tracks, wherever they stand in the file, because the key
    // checks depend on both. On failure the clip may be half filled and the set may have gained
    // channels; fromJson() then drops both.
    bool clip(const Json& v, const std::string& at, MotionSet& set, MotionClip& clip) {
        if (!onlyKeys(v, at, {"length", "loop", "tracks"})) return false;
        if (!v.contains("length")) return fail(at, "\"length\" (seconds) is required");
        if (!number(v["length"], pointerChild(at, "length"), clip.length)) return false;
        if (!(clip.length > 0.0f))
            return fail(pointerChild(at, "length"), "the length must be above 0");
        if (v.contains("loop")) {
            if (!v["loop"].is_boolean())
                return fail(pointerChild(at, "loop"), "true or false is required");
            clip.loop = v["loop"].get<bool>();
        }
        if (!v.contains("tracks") || !v["tracks"].is_array())
            return fail(at, "\"tracks\" (an array) is required");
        const Json& tracks = v["tracks"];
        for (std::size_t i = 0; i < tracks.size(); ++i) {
            const std::string here = pointerChild(pointerChild(at, "tracks"), i);
            const Json& t = tracks[i];
            if (!onlyKeys(t, here, {"path", "position", "rotation", "scale"})) return false;
            if (!t.contains("path"))
                return fail(here, "\"path\" is required (\"\" for the object itself)");
            std::string childPath;
            if (!path(t["path"], pointerChild(here, "path"), childPath)) return false;
            bool any = false;
            // One track may key several properties of its child, and each becomes a curve of its
            // own.
            for (auto [key, property] : {std::pair{"position", MotionProperty::Position},
                                         std::pair{"rotation", MotionProperty::Rotation},
                                         std::pair{"scale", MotionProperty::Scale}}) {
                if (!t.contains(key)) continue;
                any = true;
                MotionCurve curve;
                // Channels belong to the set, so clips that key the same property of the same
                // child share one number. That lets a player see what another clip moved and put
                // it back.
                curve.channel = set.channel(childPath, property);
                // Catches two tracks of one clip that name the same child and property; both
                // curves would write the same value and the later one would win.
                for (const MotionCurve& c : clip.curves)
                    if (c.channel == curve.channel)
                        return fail(pointerChild(here, key), "this child's " + std::string(key) +
                                                                 " is keyed twice in the clip");
                if (!keys(t[key], pointerChild(here, key), clip.length, curve)) return false;
                // A looping clip comes back to its first keys; there is no earlier pose to come
                // from.
                if (clip.loop && curve.keys.front().time != 0.0f)
                    return fail(pointerChild(pointerChild(pointerChild(here, key), 0), 0),
                                "a looping clip's keys start at time 0");
                clip.curves.push_back(std::move(curve));
            }
            // A track with nothing but a path would move nothing, so it is reported instead of
            // accepted.
            if (!any) return fail(here, "a track keys at least one of position, rotation, scale");
        }
        return true;
    }

  private:
    std::string_view file_;
    std::string& error_;
};

}  // namespace

namespace {

// Shared by the text and folder entry points, which differ in where the document comes from. An
// empty result means error has been filled in.
std::optional<MotionSet> fromJson(const Json& doc, std::string_view fileName,
                                  const std::string& setName, std::string& error) {
    Reader r(fileName, error);
    if (!r.onlyKeys(doc, "", {"clips"})) return std::nullopt;
    if (!doc.contains("clips") || !doc["clips"].is_object() || doc["clips"].empty()) {
        r.fail("", "\"clips\" (an object of named clips) is required");
        return std::nullopt;
    }
    // One set is passed to all the clips in turn, so its channel list grows to cover whatever any
    // of them keys.
    MotionSet set;
    set.name = setName;
    for (const auto& [name, value] : doc["clips"].items()) {
        MotionClip clip;
        if (name.empty()) {
            r.fail(pointerChild("/clips", name), "a clip needs a name");
            return std::nullopt;
        }
        if (!r.clip(value, pointerChild("/clips", name), set, clip)) return std::nullopt;
        set.clips.emplace(name, std::move(clip));
    }
    return set;
}

}  // namespace

// Parses text already in memory, logs nothing and leaves the message in error for the caller.
std::optional<MotionSet> parseMotionSet(std::string_view text, std::string_view fileName,
                                        const std::string& setName, std::string& error) {
    std::optional<Json> doc = scene::parseStrict(text, fileName, error);
    if (!doc) return std::nullopt;
    return fromJson(*doc, fileName, setName, error);
}

MotionSets readMotionFolder(const std::filesystem::path& folder, std::vector<std::string>* faults) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    std::error_code ec;
    // A folder that does not exist gives an empty result, not a fault. The extension must be
    // exactly \".json\"; other files are passed over.
    if (fs::is_directory(folder, ec))
        for (const auto& entry : fs::directory_iterator(folder, ec))
            if (entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory order is unspecified; sorting makes the faults come out in the same order on each
    // run.
    std::sort(files.begin(), files.end());
    MotionSets sets;
    for (const fs::path& file : files) {
        const std::string shown = "animations/" + file.filename().string();
        std::string error;
        std::optional<MotionSet> set;
        if (std::optional<Json> doc = scene::readStrict(file.string(), shown, error))
            set = fromJson(*doc, shown, file.stem().string(), error);
        if (!set) {
            // The caller's list gets the bare message while the log line says what it means for
            // the player. Either way the loop goes on to the next file.
            Debug::Log("animation: " + error + " (its clips move nothing)");
            if (faults) faults->push_back(error);
            continue;
        }
        // The key is the file name without its extension, the name a player gives in its motion
        // field: walk.json is found as \"walk\".
        sets.emplace(file.stem().string(), std::move(*set));
    }
    return sets;
}

void useMotionFolder(const std::filesystem::path& folder) {
    // The folder is captured by value because the loader runs later, at the library's first
    // lookup, when the caller's path may be gone.
    MotionLibrary::installLoader([folder] { return readMotionFolder(folder); });
}

}  // namespace bl
