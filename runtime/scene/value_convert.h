// Turning JSON values into field values: the type checks, ranges and finiteness checks every
// designer-written number and name goes through, each refusal naming what was expected and
// what was found.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/reflection.h"
#include "runtime/scene/scene_plan.h"
#include "runtime/scene/strict_json.h"

namespace bl::scene {

// Collects the first fault of a file as one line.
struct Reader {
    std::string file;
    std::string error;
    bool failed() const { return !error.empty(); }
    // Always false, so callers can `return r.fail(...)`.
    bool fail(const std::string& pointer, std::string_view fault);
};

// Named assets of every kind: the catalogue's textures, materials and clips, and prefabs.
class AssetLookup {
  public:
    virtual ~AssetLookup() = default;
    virtual const void* find(AssetKind kind, std::string_view name) const = 0;
    virtual std::vector<std::string> names(AssetKind kind) const = 0;
};

const char* assetKindName(AssetKind kind);

// ` (did you mean "x"?)` for the closest candidate within a few edits, else empty.
std::string didYouMean(std::string_view name, const std::vector<std::string>& candidates);

std::optional<bool> readBool(const Json& v, const std::string& ptr, Reader& r);
std::optional<std::int64_t> readInt(const Json& v, std::int64_t min, std::int64_t max,
                                    const std::string& ptr, Reader& r);
std::optional<float> readFloat(const Json& v, const std::string& ptr, Reader& r);
std::optional<std::string> readString(const Json& v, const std::string& ptr, Reader& r);
std::optional<Vector3> readVector3(const Json& v, const std::string& ptr, Reader& r);
std::optional<Vector2> readVector2(const Json& v, const std::string& ptr, Reader& r);
// [r, g, b], [r, g, b, a] or "#RRGGBB" / "#RRGGBBAA".
std::optional<Color> readColor(const Json& v, const std::string& ptr, Reader& r);
// An object (keys checked against `allowed`), else a fault.
bool expectObject(const Json& v, const std::string& ptr, Reader& r,
                  std::initializer_list<std::string_view> allowed);

// Any field kind but Ref, RefList and Event (those wait until every object exists).
std::optional<PlanValue> convertValue(const FieldInfo& field, const Json& v, const std::string& ptr,
                                      const AssetLookup& assets, Reader& r);

}  // namespace bl::scene
