/*
 * Converts parsed JSON into typed field values and refuses whatever has the wrong type, range or
 * name. convertValue picks a reader by field kind, and the vector and list readers call the scalar
 * ones with a child pointer for each element, so a fault names the exact element. Readers return
 * the value, or an empty optional after recording the fault in the shared Reader. Callers
 * therefore need only stop on an empty result; the message is already written.
 */
#include "runtime/scene/value_convert.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <limits>

namespace bl::scene {

bool Reader::fail(const std::string& pointer, std::string_view fault) {
    // The first fault wins, so a caller that carries on after a refusal can't bury the cause under
    // later ones. A Reader reused for a second file must have its error cleared first, or the new
    // faults are lost.
    if (error.empty()) error = faultLine(file, pointer, fault);
    return false;
}

const char* assetKindName(AssetKind kind) {
    switch (kind) {
        case AssetKind::Material:
            return "material";
        case AssetKind::Texture:
            return "texture";
        case AssetKind::AudioClip:
            return "audio clip";
        case AssetKind::Prefab:
            return "prefab";
        case AssetKind::None:
            break;
    }
    // Reached by None and by a value the switch doesn't list, so messages still read sensibly.
    return "asset";
}

namespace {
// Levenshtein distance ignoring ASCII case, kept in a single row. After round i, row[j] is the
// cost of turning the first i characters of a into the first j of b. "Colr" against "color" gives
// 1: the case difference is free and one letter is inserted.
std::size_t editDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // Holds the previous round's row[j - 1], which the inner loop has already overwritten by
        // the time the substitution cost needs it.
        std::size_t diag = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t up = row[j];
            // tolower is undefined for negative values other than EOF, and bytes of non-ASCII
            // UTF-8 are negative where char is signed, hence the casts.
            const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                              std::tolower(static_cast<unsigned char>(b[j - 1]));
            // The three choices are dropping a character of a, inserting one of b, and keeping or
            // substituting the current pair.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (same ? 0u : 1u)});
            diag = up;
        }
    }
    return row[b.size()];
}
}  // namespace

std::string didYouMean(std::string_view name, const std::vector<std::string>& candidates) {
    if (name.size() > 64) return {};  // not worth the work, and not a typo
    const std::string* best = nullptr;
    // Starts one past the allowed distance because the test below is strict. Names of up to 8
    // characters may differ by 2 edits, 9 characters by 3, 12 by 4.
    std::size_t bestDistance = std::max<std::size_t>(2, name.size() / 3) + 1;
    for (const auto& c : candidates) {
        if (c.size() > 64) continue;
        const std::size_t d = editDistance(name, c);
        // Strictly less, so on a tie the earlier candidate stays.
        if (d < bestDistance) {
            bestDistance = d;
            best = &c;
        }
    }
    return best ? " (did you mean \"" + *best + "\"?)" : std::string();
}

std::optional<bool> readBool(const Json& v, const std::string& ptr, Reader& r) {
    if (!v.is_boolean()) {
        r.fail(ptr, "expected true or false, found " + describeValue(v));
        return std::nullopt;
    }
    return v.get<bool>();
}

std::optional<std::int64_t> readInt(const Json& v, std::int64_t min, std::int64_t max,
                                    const std::string& ptr, Reader& r) {
    const std::string range = std::to_string(min) + ".." + std::to_string(max);
    // Must come before the signed test, because is_number_integer is also true for unsigned
    // values. Read as signed, 9223372036854775808 would wrap to a negative number and could pass a
    // range that allows negatives.
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        // Non-negative literals arrive here, so the lower bound matters too (a width of 0).
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) ||
            static_cast<std::int64_t>(u) > max || static_cast<std::int64_t>(u) < min) {
            r.fail(ptr, "integer out of range: expected " + range + ", found " + std::to_string(u));
            return std::nullopt;
        }
        return static_cast<std::int64_t>(u);
    }
    if (v.is_number_integer()) {
        const auto i = v.get<std::int64_t>();
        if (i < min || i > max) {
            r.fail(ptr, "integer out of range: expected " + range + ", found " + std::to_string(i));
            return std::nullopt;
        }
        return i;
    }
    // Floats end here even when whole, so 3.0 is refused where 3 is accepted.
    r.fail(ptr, "expected an integer in " + range + ", found " + describeValue(v));
    return std::nullopt;
}

std::optional<float> readFloat(const Json& v, const std::string& ptr, Reader& r) {
    // Integers count as numbers too, so 2 is accepted for 2.0.
    if (!v.is_number()) {
        r.fail(ptr, "expected a number, found " + describeValue(v));
        return std::nullopt;
    }
    const double d = v.get<double>();
    // A double that fits can still overflow the float the field holds (1e39 reads as inf).
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(FLT_MAX)) {
        r.fail(ptr, "non-finite float: " + describeValue(v) + " does not fit a 32-bit float");
        return std::nullopt;
    }
    return static_cast<float>(d);
}

std::optional<std::string> readString(const Json& v, const std::string& ptr, Reader& r) {
    if (!v.is_string()) {
        r.fail(ptr, "expected a string, found " + describeValue(v));
        return std::nullopt;
    }
    return v.get<std::string>();
}

namespace {
// Fills out from an array of minCount to maxCount numbers; out must have room for maxCount. Slots
// past the array's end keep what the caller put there, which is how a colour gets its default
// alpha. After a failure out may be partly written, so callers discard it.
bool readFloats(const Json& v, std::size_t minCount, std::size_t maxCount, const char* what,
                const std::string& ptr, Reader& r, float* out) {
    if (!v.is_array() || v.size() < minCount || v.size() > maxCount) {
        const std::string found =
            v.is_array() ? "an array of " + std::to_string(v.size()) : describeValue(v);
        r.fail(ptr, std::string("expected ") + what + ", found " + found);
        return false;
    }
    for (std::size_t i = 0; i < v.size(); ++i) {
        auto f = readFloat(v[i], pointerChild(ptr, i), r);
        if (!f) return false;
        out[i] = *f;
    }
    return true;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::optional<Vector3> readVector3(const Json& v, const std::string& ptr, Reader& r) {
    float f[3] = {0, 0, 0};
    if (!readFloats(v, 3, 3, "[x, y, z]", ptr, r, f)) return std::nullopt;
    return Vector3(f[0], f[1], f[2]);
}

std::optional<Vector2> readVector2(const Json& v, const std::string& ptr, Reader& r) {
    float f[2] = {0, 0};
    if (!readFloats(v, 2, 2, "[x, y]", ptr, r, f)) return std::nullopt;
    return Vector2(f[0], f[1]);
}

std::optional<Color> readColor(const Json& v, const std::string& ptr, Reader& r) {
    if (v.is_string()) {
        const auto& s = v.get_ref<const std::string&>();
        // The length is tested first, so an empty string never reaches s[0] or begin() + 1.
        const bool shaped =
            (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
            std::all_of(s.begin() + 1, s.end(), [](char c) { return hexDigit(c) >= 0; });
        if (!shaped) {
            r.fail(ptr,
                   "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found " + describeValue(v));
            return std::nullopt;
        }
        float c[4] = {1, 1, 1, 1};
        // i is the offset just before each digit pair, and i / 2 the channel. "#FF8000" runs i =
        // 0, 2, 4 and gives 1, 128 / 255 (about 0.502) and 0, leaving alpha at 1. With nine
        // characters i = 6 fills alpha too.
        for (std::size_t i = 0; i + 1 < s.size(); i += 2)
            c[i / 2] = static_cast<float>(hexDigit(s[i + 1]) * 16 + hexDigit(s[i + 2])) / 255.0f;
        return Color(c[0], c[1], c[2], c[3]);
    }
    // Alpha is preset to 1 for the three-number form. Unlike hex digits, these numbers aren't held
    // to 0..1, so 2.0 passes.
    float c[4] = {1, 1, 1, 1};
    if (!readFloats(v, 3, 4, "a colour [r, g, b] or [r, g, b, a]", ptr, r, c)) return std::nullopt;
    return Color(c[0], c[1], c[2], c[3]);
}

// Checks only that the keys present are allowed. Missing keys are no fault here, so an empty
// object passes and callers must test for the keys they require.
bool expectObject(const Json& v, const std::string& ptr, Reader& r,
                  std::initializer_list<std::string_view> allowed) {
    if (!v.is_object()) return r.fail(ptr, "expected an object, found " + describeValue(v));
    for (const auto& [key, value] : v.items()) {
        if (std::find(allowed.begin(), allowed.end(), key) != allowed.end()) continue;
        // Copied into strings only on the failing path, because didYouMean takes a vector of
        // strings.
        std::vector<std::string> names(allowed.begin(), allowed.end());
        std::string list;
        for (const auto& n : names) list += (list.empty() ? "" : ", ") + n;
        return r.fail(
            pointerChild(ptr, key),
            "unknown key \"" + key + "\"" + didYouMean(key, names) + "; expected one of " + list);
    }
    return true;
}

namespace {
// Two kinds of empty must stay apart: an optional holding a null pointer means no asset was
// chosen, while an empty optional means a fault was recorded.
std::optional<const void*> readAsset(AssetKind kind, const Json& v, const std::string& ptr,
                                     const AssetLookup& assets, Reader& r) {
    if (v.is_null()) return static_cast<const void*>(nullptr);
    if (!v.is_string()) {
        r.fail(ptr, std::string("expected a ") + assetKindName(kind) + " name, found " +
                        describeValue(v));
        return std::nullopt;
    }
    const auto& name = v.get_ref<const std::string&>();
    // A null from the lookup means the name is unknown, never a chosen empty asset.
    if (const void* a = assets.find(kind, name)) return a;
    r.fail(ptr, std::string("unknown ") + assetKindName(kind) + " \"" + name + "\"" +
                    didYouMean(name, assets.names(kind)));
    return std::nullopt;
}

// Reads each element with read and stores it as T. One bad element refuses the whole list, so no
// partial list gets out; an empty array gives an empty list.
template <class T, class Read>
std::optional<PlanValue> readList(const Json& v, const std::string& ptr, Reader& r,
                                  const char* what, Read read) {
    if (!v.is_array()) {
        r.fail(ptr, std::string("expected an array of ") + what + ", found " + describeValue(v));
        return std::nullopt;
    }
    std::vector<T> out;
    out.reserve(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        auto e = read(v[i], pointerChild(ptr, i));
        if (!e) return std::nullopt;
        out.push_back(static_cast<T>(*e));
    }
    return PlanValue(std::move(out));
}
}  // namespace

std::optional<PlanValue> convertValue(const FieldInfo& f, const Json& v, const std::string& ptr,
                                      const AssetLookup& assets, Reader& r) {
    // Tests the optional, not the value inside it, so a null asset pointer or a false bool still
    // counts as a successful read.
    auto wrap = [](auto o) -> std::optional<PlanValue> {
        if (!o) return std::nullopt;
        return PlanValue(*o);
    };
    // Shared by Int and IntList, so each list element obeys the field's own range. The narrowing
    // cast keeps the value only while intMin and intMax lie within int.
    auto asInt = [&](const Json& e, const std::string& p) {
        auto i = readInt(e, f.intMin, f.intMax, p, r);
        return i ? std::optional<int>(static_cast<int>(*i)) : std::nullopt;
    };
    switch (f.kind) {
        case FieldKind::Bool:
            return wrap(readBool(v, ptr, r));
        case FieldKind::Int:
            return wrap(asInt(v, ptr));
        case FieldKind::Float:
            return wrap(readFloat(v, ptr, r));
        case FieldKind::String:
            return wrap(readString(v, ptr, r));
        case FieldKind::Vector3:
            return wrap(readVector3(v, ptr, r));
        case FieldKind::Color:
            return wrap(readColor(v, ptr, r));
        case FieldKind::Asset:
            return wrap(readAsset(f.assetKind, v, ptr, assets, r));
        case FieldKind::IntList:
            return readList<int>(v, ptr, r, "integers", asInt);
        case FieldKind::FloatList:
            return readList<float>(v, ptr, r, "numbers", [&](const Json& e, const std::string& p) {
                return readFloat(e, p, r);
            });
        case FieldKind::StringList:
            return readList<std::string>(
                v, ptr, r, "strings",
                [&](const Json& e, const std::string& p) { return readString(e, p, r); });
        case FieldKind::Vector3List:
            return readList<Vector3>(
                v, ptr, r, "[x, y, z] vectors",
                [&](const Json& e, const std::string& p) { return readVector3(e, p, r); });
        case FieldKind::AssetList:
            return readList<const void*>(
                v, ptr, r, "asset names", [&](const Json& e, const std::string& p) {
                    // Stopped before readAsset, which would accept null as no asset. A single
                    // asset field may be empty, but a list may not hold empty entries.
                    if (e.is_null()) {
                        r.fail(p, std::string("expected a ") + assetKindName(f.assetKind) +
                                      " name, found null");
                        return std::optional<const void*>();
                    }
                    return readAsset(f.assetKind, e, p, assets, r);
                });
        case FieldKind::Ref:
        case FieldKind::RefList:
        case FieldKind::Event:
            break;
    }
    // Reference and event kinds land here, which is a mistake in the calling code rather than in
    // the designer's file. It is still recorded as a fault, so an empty result comes with a
    // message.
    r.fail(ptr, "internal: field kind read in the wrong pass");
    return std::nullopt;
}

}  // namespace bl::scene
