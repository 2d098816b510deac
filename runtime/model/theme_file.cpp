/*
 * Reads a theme's JSON over a default Theme, so an absent field keeps its default. Reader holds
 * the first fault, and its checks return false on failure, which lets callers chain them with ||
 * and stop at once. readThemeFile() takes the sections in a fixed order, because the fog's default
 * colour comes from the sky. It looks at one file only; themeFolderFaults() adds the checks that
 * need the rest of the asset folder, namely that the named models and textures exist.
 */
#include "runtime/model/theme_file.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "runtime/model/model_file.h"

namespace bl {

namespace {

using Json = nlohmann::json;

// One Reader serves one file, since nothing clears error between reads.
struct Reader {
    std::string shown, error;

    bool fail(const std::string& pointer, const std::string& why) {
        // The first fault wins: a later failure on the way out cannot replace the more exact
        // message.
        if (error.empty()) error = shown + ": " + pointer + ": " + why;
        return false;
    }
    // Refusing unknown keys means a misspelt optional field is reported instead of silently
    // leaving the default in place. The root is passed as an empty pointer, so a stray "fogg"
    // there is reported as "/fogg".
    bool only(const Json& j, const std::string& at, std::initializer_list<const char*> keys) {
        if (!j.is_object()) return fail(at.empty() ? "/" : at, "must be an object");
        for (const auto& item : j.items()) {
            // A named key, not a structured binding: clang 14 (the browser build) cannot capture
            // one.
            const std::string& k = item.key();
            if (std::none_of(keys.begin(), keys.end(), [&](const char* key) { return k == key; }))
                return fail(at + "/" + k, "unknown field");
        }
        return true;
    }
    bool number(const Json& j, const std::string& at, float lo, float hi, float& out) {
        if (!j.is_number()) return fail(at, "must be a number");
        // Tested as a double, before narrowing, so a number too large for a float is caught by the
        // range.
        const double v = j.get<double>();
        if (!std::isfinite(v) || v < lo || v > hi)
            return fail(at, "must lie between " + trim(lo) + " and " + trim(hi));
        out = static_cast<float>(v);
        return true;
    }
    bool colour(const Json& j, const std::string& at, Color& out) {
        if (!j.is_array() || j.size() != 3) return fail(at, "must be [r, g, b]");
        // Gathered here first, so a bad third channel leaves out unchanged. The fault names the
        // channel, such as "/sky/top/2".
        float c[3];
        for (int i = 0; i < 3; ++i)
            if (!number(j[static_cast<std::size_t>(i)], at + "/" + std::to_string(i), 0, 1, c[i]))
                return false;
        out = {c[0], c[1], c[2], 1.0f};
        return true;
    }
    // Prints limits in short form: 2.5 as "2.5", where std::to_string would give "2.500000".
    static std::string trim(float v) {
        std::ostringstream s;
        s << v;
        return s.str();
    }
};

// Expects row to hold its defaults; "model" is the one field that must be present.
bool readRow(Reader& r, const Json& j, const std::string& at, SceneryRow& row) {
    if (!r.only(j, at, {"model", "color", "every", "near", "far", "scale", "seed"})) return false;
    // The order matters: indexing a const object with a missing key is undefined in
    // nlohmann::json, so contains() has to come first. The same pattern guards the optional
    // fields.
    if (!j.contains("model") || !j["model"].is_string() ||
        !isModelName(j["model"].get<std::string>()))
        return r.fail(at + "/model", "must name a model (letters, digits, underscores)");
    row.model = j["model"].get<std::string>();
    if (j.contains("color") && !r.colour(j["color"], at + "/color", row.color)) return false;
    if (j.contains("every") && !r.number(j["every"], at + "/every", 1, 200, row.every))
        return false;
    if (j.contains("near") && !r.number(j["near"], at + "/near", 2.5f, 200, row.nearSide))
        return false;
    if (j.contains("far") && !r.number(j["far"], at + "/far", 2.5f, 200, row.farSide)) return false;
    // Outside both conditions on purpose, so that giving just one of the two is still checked
    // against the other's default. Equal values are allowed.
    if (row.farSide < row.nearSide) return r.fail(at + "/far", "must not be nearer than near");
    if (j.contains("scale")) {
        const Json& s = j["scale"];
        if (!s.is_array() || s.size() != 2)
            return r.fail(at + "/scale", "must be [smallest, largest]");
        if (!r.number(s[0], at + "/scale/0", 0.05f, 50, row.scaleMin) ||
            !r.number(s[1], at + "/scale/1", 0.05f, 50, row.scaleMax))
            return false;
        // Equal ends are accepted, so [2, 2] fixes the size.
        if (row.scaleMax < row.scaleMin)
            return r.fail(at + "/scale/1", "must not be smaller than the smallest");
    }
    if (j.contains("seed")) {
        // Compared as long long before narrowing, so 5000000000 is refused and not wrapped into an
        // int. A value written 5.0 is refused too, because the parser stores it as floating point.
        if (!j["seed"].is_number_integer() || j["seed"].get<long long>() < 0 ||
            j["seed"].get<long long>() > 1000000)
            return r.fail(at + "/seed", "must be a whole number from 0 to 1000000");
        row.seed = j["seed"].get<int>();
    }
    return true;
}

}  // namespace

// Stricter than a model name: no capitals, and at most 32 characters.
bool isThemeName(const std::string& name) {
    return !name.empty() && name.size() <= 32 && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

bool readThemeFile(const std::filesystem::path& path, const std::string& shownName, Theme& out,
                   std::string& error) {
    Reader r{shownName, {}};
    // Copies the fault out on failure and passes the result through; on success the caller's error
    // is left alone.
    auto done = [&](bool ok) {
        if (!ok) error = r.error;
        return ok;
    };
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return done(r.fail("/", "no such theme file"));
    if (std::filesystem::file_size(path, ec) > kMaxThemeFileBytes)
        return done(
            r.fail("/", "larger than " + std::to_string(kMaxThemeFileBytes >> 10) + " KiB"));
    std::ifstream in(path, std::ios::binary);
    // With exceptions turned off, bad JSON comes back as a discarded value, which must be tested
    // before any other use.
    const Json j = Json::parse(in, nullptr, false);
    if (j.is_discarded()) return done(r.fail("/", "not valid JSON"));
    if (!r.only(j, "", {"sky", "fog", "light", "ground", "scenery"})) return done(false);
    Theme t;
    if (j.contains("sky")) {
        const Json& s = j["sky"];
        if (!r.only(s, "/sky", {"top", "horizon"}) ||
            (s.contains("top") && !r.colour(s["top"], "/sky/top", t.skyTop)) ||
            (s.contains("horizon") && !r.colour(s["horizon"], "/sky/horizon", t.skyHorizon)))
            return done(false);
    }
    // Has to stand between the two sections: fog without a colour of its own takes the final
    // horizon colour, whether the file set it or not, so the ground fades into the sky.
    t.fogColor = t.skyHorizon;
    if (j.contains("fog")) {
        const Json& f = j["fog"];
        if (!r.only(f, "/fog", {"color", "start", "end"}) ||
            (f.contains("color") && !r.colour(f["color"], "/fog/color", t.fogColor)) ||
            (f.contains("start") && !r.number(f["start"], "/fog/start", 0, 1000, t.fogStart)) ||
            (f.contains("end") && !r.number(f["end"], "/fog/end", 0, 1000, t.fogEnd)))
            return done(false);
        // Covers a start given alone against the default end. Equal values are refused, so the fog
        // has some depth to build up over.
        if (t.fogEnd <= t.fogStart) return done(r.fail("/fog/end", "must be farther than start"));
    }
    if (j.contains("light")) {
        const Json& l = j["light"];
        if (!r.only(l, "/light", {"direction", "color", "ambient"}) ||
            (l.contains("color") && !r.colour(l["color"], "/light/color", t.lightColor)) ||
            (l.contains("ambient") && !r.colour(l["ambient"], "/light/ambient", t.ambient)))
            return done(false);
        if (l.contains("direction")) {
            const Json& d = l["direction"];
            float v[3];
            if (!d.is_array() || d.size() != 3)
                return done(r.fail("/light/direction", "must be [x, y, z]"));
            for (int i = 0; i < 3; ++i)
                if (!r.number(d[static_cast<std::size_t>(i)],
                              "/light/direction/" + std::to_string(i), -1, 1, v[i]))
                    return done(false);
            const Vector3 dir{v[0], v[1], v[2]};
            // Catches vectors too short to give a dependable direction, not just exact zero:
            // [0.005, 0, 0] is refused, while [0, -0.5, 0] passes and becomes [0, -1, 0].
            if (dir.magnitude() < 0.01f)
                return done(r.fail("/light/direction", "must not be zero"));
            t.lightDirection = dir.normalized();
        }
    }
    if (j.contains("ground")) {
        const Json& g = j["ground"];
        if (!r.only(g, "/ground", {"color", "texture"}) ||
            (g.contains("color") && !r.colour(g["color"], "/ground/color", t.groundColor)))
            return done(false);
        if (g.contains("texture")) {
            // Only the form of the name is checked here, by the model name rule, so capitals are
            // allowed.
            if (!g["texture"].is_string() || !isModelName(g["texture"].get<std::string>()))
                return done(r.fail("/ground/texture",
                                   "must name a picture (letters, digits, underscores)"));
            t.groundTexture = g["texture"].get<std::string>();
        }
    }
    if (j.contains("scenery")) {
        const Json& s = j["scenery"];
        if (!s.is_array()) return done(r.fail("/scenery", "must be a list"));
        if (s.size() > kMaxSceneryRows)
            return done(
                r.fail("/scenery", "more than " + std::to_string(kMaxSceneryRows) + " rows"));
        for (std::size_t i = 0; i < s.size(); ++i) {
            // A fresh row each time, so fields left out take the defaults and not the previous
            // row's values.
            SceneryRow row;
            if (!readRow(r, s[i], "/scenery/" + std::to_string(i), row)) return done(false);
            t.scenery.push_back(row);
        }
    }
    // Written only after every section has passed, so a failed read leaves out as it was.
    out = std::move(t);
    return true;
}

std::vector<std::string> themeFolderFaults(const std::filesystem::path& assetDir) {
    std::vector<std::string> names, faults;
    std::error_code ec;
    const std::filesystem::path folder = assetDir / "themes";
    // A missing themes folder counts as no faults.
    if (!std::filesystem::is_directory(folder, ec)) return faults;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        if (e.path().extension() == ".json") names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    for (const std::string& n : names) {
        const std::string shown = "themes/" + n;
        // stem() drops only the last extension, so "my.night.json" is tested as "my.night" and
        // refused for its dot.
        if (!isThemeName(std::filesystem::path(n).stem().string())) {
            faults.push_back(shown +
                             ": /: a theme name is lower-case letters, digits and underscores");
            continue;
        }
        Theme t;
        std::string error;
        if (!readThemeFile(folder / n, shown, t, error)) {
            faults.push_back(error);
            // A theme that failed to read has no dependable rows to follow up.
            continue;
        }
        // Unlike faults inside the file, missing models are all reported, one line per row.
        // modelPath() falls back to the .glb path when neither form exists, so this test then
        // fails and the message names the .glb.
        for (std::size_t i = 0; i < t.scenery.size(); ++i)
            if (!std::filesystem::is_regular_file(modelPath(assetDir, t.scenery[i].model), ec))
                faults.push_back(shown + ": /scenery/" + std::to_string(i) +
                                 "/model: no model file models/" + t.scenery[i].model + ".glb");
        if (!t.groundTexture.empty() && !std::filesystem::is_regular_file(
                                            assetDir / "textures" / (t.groundTexture + ".png"), ec))
            faults.push_back(shown + ": /ground/texture: no picture textures/" + t.groundTexture +
                             ".png");
    }
    return faults;
}

}  // namespace bl
