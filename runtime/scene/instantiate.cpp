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

// A copy's Awake and OnEnable run inside Instantiate, so a behaviour that instantiates from
// there (its own prefab, say) recurses. Past these limits the copy is refused with one log
// line and an empty object of its name stands in, rather than running the stack or memory out.
constexpr int kMaxNesting = 32;
constexpr std::size_t kMaxObjectsPerWake = 100000;
int g_nesting = 0;
std::size_t g_objectsThisWake = 0;

// The dormant copy; a prefab that was never accepted gives an empty object of its name, so a
// caller holding one by mistake gets something harmless rather than a crash.
scene::BuiltPlan standIn(World& world, const Prefab& prefab, Transform* parent) {
    scene::BuiltPlan b;
    GameObject& g = world.createObject(prefab.name(), parent, false);
    b.objects.push_back(&g);
    b.components.emplace_back();
    b.roots.push_back(&g);
    return b;
}

scene::BuiltPlan buildCopy(World& world, const Prefab& prefab, Transform* parent) {
    if (!prefab.ready() || prefab.plan().objects.empty()) {
        Debug::Log("Instantiate: prefab \"" + prefab.name() +
                   "\" was refused; an empty object stands in");
        return standIn(world, prefab, parent);
    }
    if (g_nesting >= kMaxNesting) {
        Debug::Log("Instantiate: prefab \"" + prefab.name() +
                   "\" refused: instantiated from Awake or OnEnable " +
                   std::to_string(kMaxNesting) + " levels deep; an empty object stands in");
        return standIn(world, prefab, parent);
    }
    if (g_nesting > 0 && g_objectsThisWake + prefab.plan().objects.size() > kMaxObjectsPerWake) {
        Debug::Log("Instantiate: prefab \"" + prefab.name() +
                   "\" refused: Awake and OnEnable calls made more than " +
                   std::to_string(kMaxObjectsPerWake) +
                   " objects within one instantiation; an empty object stands in");
        return standIn(world, prefab, parent);
    }
    g_objectsThisWake += prefab.plan().objects.size();
    return scene::buildDormant(world, prefab.plan(), parent);
}

// Wakes the copy with the nesting counted; the outermost call starts the object count afresh.
void wake(World& world, const scene::BuiltPlan& built) {
    if (g_nesting == 0) g_objectsThisWake = built.objects.size();
    ++g_nesting;
    struct Leave {
        ~Leave() { --g_nesting; }
    } leave;
    scene::bringToLife(world, built);
}

}  // namespace

GameObject& Instantiate(const Prefab& prefab) {
    World& world = detail::currentWorld();
    scene::BuiltPlan built = buildCopy(world, prefab, nullptr);
    wake(world, built);
    return *built.roots.front();
}

GameObject& Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation,
                        Transform* parent) {
    World& world = detail::currentWorld();
    scene::BuiltPlan built = buildCopy(world, prefab, parent);
    GameObject& root = *built.roots.front();
    root.transform().setPosition(position);
    root.transform().setRotation(rotation);
    wake(world, built);
    return root;
}

GameObject& Instantiate(const Prefab& prefab, Transform& parent) {
    World& world = detail::currentWorld();
    scene::BuiltPlan built = buildCopy(world, prefab, &parent);
    wake(world, built);
    return *built.roots.front();
}

}  // namespace bl
