// Building a plan into a world: every object is created dormant with its components and field
// values, references are wired once all of them exist, and only then are the roots brought to
// life, so no Awake or OnEnable ever sees a half-built scene.
#pragma once

#include <string>
#include <vector>

#include "runtime/core/world.h"
#include "runtime/scene/scene_plan.h"

namespace bl::scene {

// Recycled lists: a copy spawned mid-level builds one of these each time.
struct BuiltPlan {
    RecycledVector<GameObject*> objects;                    // by plan index
    RecycledVector<RecycledVector<Component*>> components;  // by plan index, then component
    RecycledVector<GameObject*> roots;
};

// Creates the plan's objects under `parent` (or as roots), dormant.
BuiltPlan buildDormant(World& world, const ScenePlan& plan, Transform* parent);

// Wakes each root in plan order: Awake and OnEnable run for what is active.
void bringToLife(World& world, const BuiltPlan& built);

// Builds the plan in a scratch world and asks every component's validate hook; the first
// fault as "file: /pointer: fault", or empty when every component is sound.
std::string validatePlan(const ScenePlan& plan);

}  // namespace bl::scene
