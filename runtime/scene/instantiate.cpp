// Resources::Load and Instantiate: named templates from the installed scene source, built as
// live copies. A copy is built whole before it wakes, so references inside it point into the
// copy and its Awake and OnEnable see every part of it.
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "runtime/core/world.h"
#include "runtime/scene/json_scene_source.h"
#include "runtime/scene/plan_builder.h"

namespace bl {

const Prefab* Resources::Load(std::string_view name) {
    JsonSceneSource* source = JsonSceneSource::installed();
    if (!source || !source->hasPrefab(name)) return nullptr;
    std::string error;
    const Prefab* prefab = source->prefab(name, error);
    if (!prefab) Debug::Log("Resources.Load: " + error);
    return prefab;
}

namespace {

// The dormant copy; a prefab that was never accepted gives an empty object of its name, so a
// caller holding one by mistake gets something harmless rather than a crash.
scene::BuiltPlan buildCopy(World& world, const Prefab& prefab, Transform* parent) {
    if (prefab.ready() && !prefab.plan().objects.empty()) return scene::buildDormant(world, prefab.plan(), parent);
    Debug::Log("Instantiate: prefab \"" + prefab.name() + "\" was refused; an empty object stands in");
    scene::BuiltPlan b;
    GameObject& g = world.createObject(prefab.name(), parent, false);
    b.objects.push_back(&g);
    b.components.emplace_back();
    b.roots.push_back(&g);
    return b;
}

}  // namespace

GameObject& Instantiate(const Prefab& prefab) {
    World& world = detail::currentWorld();
    scene::BuiltPlan built = buildCopy(world, prefab, nullptr);
    scene::bringToLife(world, built);
    return *built.roots.front();
}

GameObject& Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent) {
    World& world = detail::currentWorld();
    scene::BuiltPlan built = buildCopy(world, prefab, parent);
    GameObject& root = *built.roots.front();
    root.transform().setPosition(position);
    root.transform().setRotation(rotation);
    scene::bringToLife(world, built);
    return root;
}

GameObject& Instantiate(const Prefab& prefab, Transform& parent) {
    World& world = detail::currentWorld();
    scene::BuiltPlan built = buildCopy(world, prefab, &parent);
    scene::bringToLife(world, built);
    return *built.roots.front();
}

}  // namespace bl
