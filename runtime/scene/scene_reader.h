// Turning a scene or prefab document into a plan: objects, components and converted values in
// a first pass, references and event bindings once every id of the file is known. The first
// fault of the file stops the read and is reported as one line.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/scene/prefab.h"
#include "runtime/scene/scene_plan.h"
#include "runtime/scene/strict_json.h"
#include "runtime/scene/value_convert.h"

namespace bl::scene {

// What a file may name besides its own objects: catalogue assets, prefabs to expand, and a
// scratch instance of each type to ask a reference field whether a component would fit it.
class PlanContext : public AssetLookup {
  public:
    // The prefab to expand for an instance, or null with the fault recorded on `r`.
    virtual const Prefab* instancePrefab(std::string_view name, const std::string& pointer,
                                         Reader& r) = 0;
    virtual const Component& prototype(const TypeInfo& type) = 0;
};

// A scene document: {"scene": name, "skybox": material, "objects": [...]}.
std::optional<ScenePlan> readScenePlan(const Json& doc, std::string_view sceneName,
                                       const std::string& file, PlanContext& context,
                                       std::string& error);

// A prefab document: one object (or one instance of another prefab), named after the file
// unless it says otherwise.
std::optional<ScenePlan> readPrefabPlan(const Json& doc, std::string_view prefabName,
                                        const std::string& file, PlanContext& context,
                                        std::string& error);

// "Text" for the mangled name of bl::Text, for messages about what a reference field wants.
std::string readableTypeName(const std::string& mangled);

}  // namespace bl::scene
