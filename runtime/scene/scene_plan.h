// A scene or prefab after validation: a flat list of objects in file order (depth first) with
// every value converted and every reference turned into an index into the same list. Building a
// plan cannot fail; everything that could go wrong was refused while the plan was made.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "platform/math.h"
#include "platform/reflection.h"

namespace bl {
class Material;
}

namespace bl::scene {

// An object of the plan (component -1: the object itself, or its transform when the field
// wants one), or nothing (object -1) for an explicit null.
struct PlanRef {
    std::int32_t object = -1;
    std::int32_t component = -1;
};

struct PlanCall {
    PlanRef target;
    const MethodInfo* method = nullptr;
    MethodArg arg;
    bool dynamicArg = false;
};

using PlanValue =
    std::variant<bool, int, float, std::string, Vector3, Color, const void*, std::vector<int>,
                 std::vector<float>, std::vector<std::string>, std::vector<Vector3>,
                 std::vector<const void*>, PlanRef, std::vector<PlanRef>, std::vector<PlanCall>>;

struct PlanField {
    const FieldInfo* field = nullptr;
    PlanValue value;
};

struct PlanComponent {
    const TypeInfo* type = nullptr;
    bool enabled = true;
    std::vector<PlanField> fields;  // at most one entry per field
    std::string pointer;            // where it was written, for validate() faults
    std::string file;

    // Replaces the value a field already has, or adds it.
    void set(const FieldInfo* field, PlanValue value);
};

struct PlanObject {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::one();
    std::int32_t parent = -1;  // index in the plan; -1 for a root
    std::vector<PlanComponent> components;
};

struct ScenePlan {
    std::vector<PlanObject> objects;
    // Every id of the file, including "instance/inner" paths into prefab instances.
    std::map<std::string, std::int32_t, std::less<>> ids;
    // The sky the scene sets when it is built (scenes only; null clears it).
    Material* skybox = nullptr;
    std::vector<std::int32_t> roots() const;
};

}  // namespace bl::scene
